/*
 * Checks that a cache of parsed account files goes back to the disk only when it must. A read
 * first asks for the file's stamp, a time and a size, and asks for the bytes only when no kept
 * entry matches that stamp. The first test feeds both answers from in-memory maps and counts the
 * byte reads, and its steps build on each other, so their order matters. The second uses real
 * files behind a directory link.
 */
#include "TorvelCore/AccountUsage/Accounts/AccountIdentityFileCache.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>

namespace torvel {
namespace {

using namespace std::chrono_literals;
using Kind = SessionAccountRead::Kind;

const std::string signedIn = R"({"oauthAccount":{"emailAddress":"a@b","accountUuid":"acc"}})";

TEST(AccountIdentityFileCache, rereadsAFileOnlyWhenItsStampChanges) {
    std::map<std::string, AccountIdentityFileCache::Stamp> stamps;
    std::map<std::string, std::string> files;
    std::map<std::string, int> reads;
    // A path with no entry in the map yields no stamp, which the cache has to treat as a file that
    // does not exist.
    const auto stamp = [&](const std::string& path) -> std::optional<AccountIdentityFileCache::Stamp> {
        const auto found = stamps.find(path);
        return found == stamps.end() ? std::nullopt : std::optional(found->second);
    };
    const auto contents = [&](const std::string& path) -> std::optional<Bytes> {
        // Counted before the lookup, so a read that finds no bytes is counted too. The absent case
        // below depends on this.
        ++reads[path];
        const auto found = files.find(path);
        return found == files.end() ? std::nullopt : std::optional(bytesOf(found->second));
    };
    AccountIdentityFileCache cache;
    const std::string path = "/nonexistent-torvel/a/.claude.json";
    const TimePoint t = TimePoint{} + 1'782'993'600s;
    stamps[path] = {t, 10};
    files[path] = signedIn;
    EXPECT_EQ(cache.read(path, stamp, contents).kind, Kind::identity);
    // The maps know only the plain spelling, so this succeeds only if the path is normalised
    // before it reaches either callback.
    EXPECT_EQ(cache.read("/nonexistent-torvel/a/./b/../.claude.json", stamp, contents).kind, Kind::identity);
    EXPECT_EQ(reads[path], 1) << "an unchanged stamp, even by another spelling, reads nothing";

    files[path] = "{";
    // Only the time moves while the size stays 10, so a change in time alone must cause a new
    // read. The count goes from 1 to 3 because neither corrupt result is kept.
    stamps[path] = {t + 1s, 10};
    EXPECT_EQ(cache.read(path, stamp, contents).kind, Kind::corrupt);
    EXPECT_EQ(cache.read(path, stamp, contents).kind, Kind::corrupt);
    EXPECT_EQ(reads[path], 3) << "a corrupt file is read every time";
    // The file still holds the broken text here, so an identity can only come from the entry made
    // by the first read. A corrupt read must not overwrite it.
    stamps[path] = {t, 10};
    EXPECT_EQ(cache.read(path, stamp, contents).kind, Kind::identity) << "the older entry stayed";

    files[path] = R"({"oauthAccount":null})";
    stamps[path] = {t, 11};
    EXPECT_EQ(cache.read(path, stamp, contents).kind, Kind::loggedOut) << "a new size is a new version";

    files.erase(path);
    stamps[path] = {t, 12};
    EXPECT_EQ(cache.read(path, stamp, contents).kind, Kind::absent) << "unreadable bytes";
    const int before = reads[path];
    EXPECT_EQ(cache.read(path, stamp, contents).kind, Kind::absent);
    EXPECT_EQ(reads[path], before) << "an absent read is kept like any other";

    stamps.erase(path);
    files[path] = signedIn;
    EXPECT_EQ(cache.read(path, stamp, contents).kind, Kind::absent) << "no stamp, no file";
    // This is the same stamp the absent result was kept under. Had the missing stamp not removed
    // that entry, the answer would still be absent.
    stamps[path] = {t, 12};
    EXPECT_EQ(cache.read(path, stamp, contents).kind, Kind::identity) << "the entry went with the file";
}

TEST(AccountIdentityFileCache, readsRealFilesAndSharesAnEntryThroughALink) {
    const testing::TemporaryFolder folder("torvel-identity-cache");
    const std::string file = folder.write("store/.claude.json", signedIn);
    std::filesystem::create_directory_symlink(folder.file("store"), folder.file("linked"));

    const std::optional<AccountIdentityFileCache::Stamp> stamp = AccountIdentityFileCache::stamp(file);
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->size, static_cast<std::int64_t>(signedIn.size()));
    EXPECT_FALSE(AccountIdentityFileCache::stamp(folder.file("missing")));

    AccountIdentityFileCache cache;
    std::vector<std::string> asked;
    // Records each path handed to the real reader, which shows both how often the disk is read and
    // under which name.
    const auto contents = [&](const std::string& path) {
        asked.push_back(path);
        return AccountIdentityFileCache::contents(path);
    };
    EXPECT_EQ(cache.read(folder.file("linked/.claude.json"), AccountIdentityFileCache::stamp, contents).kind,
              Kind::identity);
    EXPECT_EQ(cache.read(file, AccountIdentityFileCache::stamp, contents).kind, Kind::identity);
    EXPECT_EQ(asked, std::vector<std::string>{file}) << "the link's target is the key and what is read";

    // The directory link still resolves after this, but the file behind it is gone, so the entry
    // kept for it must not be served.
    std::filesystem::remove(file);
    EXPECT_EQ(cache.read(folder.file("linked/.claude.json")).kind, Kind::absent);
}

} // namespace
} // namespace torvel
