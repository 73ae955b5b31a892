/*
 * Checks how file status becomes a signature made of an epoch, a size and an optional modification
 * time. The first tests hand fromStatus a made-up statx, which lets them switch off single mask
 * bits and pick birth times that no real file would offer on demand. The later ones call read on
 * files in a temporary folder, where appending has to keep the epoch and a rename over the path
 * has to change it.
 */
#include "TorvelCore/Status/Progress/ProgressFileSignature.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

using namespace torvel;
using torvel::testing::TemporaryFolder;

namespace {

// Fills the fields whatever the mask says. A case that clears a bit therefore shows that
// fromStatus goes by the mask and not by a field being zero.
struct statx status(unsigned int mask, std::int64_t birthSeconds, std::uint32_t birthNanoseconds) {
    struct statx value {};
    value.stx_mask = mask;
    value.stx_dev_major = 8;
    value.stx_dev_minor = 1;
    value.stx_ino = 4242;
    value.stx_size = 17;
    value.stx_btime.tv_sec = birthSeconds;
    value.stx_btime.tv_nsec = birthNanoseconds;
    value.stx_mtime.tv_sec = 1'700'000'100;
    value.stx_mtime.tv_nsec = 250'000'000;
    return value;
}

constexpr unsigned int everything = STATX_INO | STATX_SIZE | STATX_MTIME | STATX_BTIME;

} // namespace

TEST(ProgressFileSignature, writesTheEpochFromDeviceInodeAndBirthTime) {
    // The epoch holds the combined device number, so the expected text is built with makedev and
    // not from the pair 8 and 1.
    const std::string device = std::to_string(makedev(8, 1));
    struct Case {
        unsigned int mask;
        std::int64_t seconds;
        std::uint32_t nanoseconds;
        std::optional<std::string> epoch;
    };
    // Nanoseconds count forward from the seconds, so -2 s plus 500'000'000 ns is -1.5. Trailing
    // zeros go, but one digit stays after the point, as in 3.0. Without the inode or size bit
    // there is no signature.
    const Case cases[] = {
        {everything, 1'700'000'000, 500'000'000, "file:" + device + ":4242:1700000000.5"},
        {everything, 3, 0, "file:" + device + ":4242:3.0"},
        {everything, 1'700'000'000, 0, "file:" + device + ":4242:1700000000.0"},
        {everything, -2, 500'000'000, "file:" + device + ":4242:-1.5"},
        // No birth time kept: device and inode alone name the generation.
        {STATX_INO | STATX_SIZE | STATX_MTIME, 1'700'000'000, 500'000'000, "file:" + device + ":4242:0.0"},
        {STATX_SIZE | STATX_MTIME | STATX_BTIME, 1, 0, std::nullopt},
        {STATX_INO | STATX_MTIME | STATX_BTIME, 1, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto signature = ProgressFileSignature::fromStatus(status(c.mask, c.seconds, c.nanoseconds));
        // Ends the test on a mismatch, so the dereference of c.epoch below is reached only when
        // both sides hold a value.
        ASSERT_EQ(signature.has_value(), c.epoch.has_value()) << c.mask;
        if (signature) {
            EXPECT_EQ(signature->epoch, *c.epoch);
        }
    }
}

TEST(ProgressFileSignature, keepsSizeAndModificationTimeWhenReported) {
    const auto full = ProgressFileSignature::fromStatus(status(everything, 1, 0)).value();
    EXPECT_EQ(full.size, 17u);
    EXPECT_EQ(full.modified, saturatingTimePoint(1'700'000'100, 250'000'000));

    // The struct still carries a modification time here; only its mask bit is gone. The epoch does
    // not depend on it, while equality of whole signatures does.
    const auto withoutModified =
        ProgressFileSignature::fromStatus(status(STATX_INO | STATX_SIZE | STATX_BTIME, 1, 0)).value();
    EXPECT_EQ(withoutModified.modified, std::nullopt);
    EXPECT_EQ(withoutModified.epoch, full.epoch);
    EXPECT_NE(withoutModified, full);
}

TEST(ProgressFileSignature, tellsARewriteFromAReplacementOnRealFiles) {
    TemporaryFolder folder("progress-signature");
    const std::string path = folder.write("transcript.jsonl", "one\n");
    const auto first = ProgressFileSignature::read(path).value();
    EXPECT_EQ(first.size, 4u);
    ASSERT_TRUE(first.modified.has_value());

    // The temporary stream closes at the end of the statement, so the appended four bytes are in
    // the file before the next read: 4 + 4 = 8.
    std::ofstream(path, std::ios::binary | std::ios::app) << "two\n";
    const auto grown = ProgressFileSignature::read(path).value();
    EXPECT_EQ(grown.epoch, first.epoch);
    EXPECT_EQ(grown.size, 8u);

    // The new file exists before the old one goes, so it cannot reuse the old inode.
    const std::string fresh = folder.write("fresh.jsonl", "x\n");
    ASSERT_EQ(std::rename(fresh.c_str(), path.c_str()), 0);
    const auto replaced = ProgressFileSignature::read(path).value();
    EXPECT_NE(replaced.epoch, first.epoch);

    EXPECT_EQ(ProgressFileSignature::read(folder.file("missing.jsonl")), std::nullopt);
}

TEST(ProgressFileSignature, followsSymbolicLinks) {
    TemporaryFolder folder("progress-signature-link");
    const std::string target = folder.write("target.jsonl", "abc");
    const std::string link = folder.file("link.jsonl");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    // A signature of the link itself would carry the link's own inode, so equality shows that the
    // target is what gets read.
    EXPECT_EQ(ProgressFileSignature::read(link), ProgressFileSignature::read(target));

    // symlink does not require its target to exist. The link is there, yet reading it gives the
    // same empty result as a missing file.
    const std::string dangling = folder.file("dangling.jsonl");
    ASSERT_EQ(::symlink(folder.file("nowhere").c_str(), dangling.c_str()), 0);
    EXPECT_EQ(ProgressFileSignature::read(dangling), std::nullopt);
}
