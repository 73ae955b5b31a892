/*
 * Checks that a session's sidecar JSON is read into title, folders and model, or not at all. The
 * first test writes one JSON text after another to a temporary file and compares the whole result;
 * the second varies the kind and size of the file instead.
 */
#include "TorvelCore/Cowork/CoworkSessionSidecar.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace torvel;
using torvel::testing::TemporaryFolder;

TEST(CoworkSessionSidecar, readsItsThreeMembersAsWrittenOrFailsWhole) {
    using Folders = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string json;
        std::optional<CoworkSessionSidecar> sidecar;
    };
    // Absent and null members are left empty, and unknown ones are ignored. A member of the wrong
    // type fails the whole read, even if it is one folder among good ones. Blanks in the title are
    // kept.
    const Case cases[] = {
        {"all three", R"({"title":"  Plan  ","userSelectedFolders":["/a","/b c"],"model":"m","other":1})",
         CoworkSessionSidecar{"  Plan  ", Folders{"/a", "/b c"}, "m"}},
        {"none", "{}", CoworkSessionSidecar{}},
        {"a null title", R"({"title":null,"model":"m"})", CoworkSessionSidecar{std::nullopt, std::nullopt, "m"}},
        {"a number as title", R"({"title":5})", std::nullopt},
        {"a number among the folders", R"({"userSelectedFolders":["/a",3]})", std::nullopt},
        {"folders that are no list", R"({"userSelectedFolders":"/a"})", std::nullopt},
        {"a top-level list", R"([{"title":"x"}])", std::nullopt},
        {"broken JSON", R"({"title":)", std::nullopt},
    };
    const TemporaryFolder folder("torvel-sidecar");
    for (const Case& c : cases) EXPECT_EQ(CoworkSessionSidecar::read(folder.write("s.json", c.json)), c.sidecar) << c.name;
}

TEST(CoworkSessionSidecar, readsOnlyARegularFileOfAtMostItsCap) {
    const TemporaryFolder folder("torvel-sidecar-kinds");
    const std::string object = R"({"title":"t"})";
    // JSON allows blanks after the object, so the padding changes the size and nothing else: the
    // first file is exactly maxBytes long, the second one byte more.
    const std::string atCap = folder.write("cap.json", object + std::string(CoworkSessionSidecar::maxBytes - object.size(), ' '));
    const std::string overCap = folder.write("over.json", object + std::string(CoworkSessionSidecar::maxBytes - object.size() + 1, ' '));
    const std::string link = folder.file("link.json");
    ASSERT_EQ(::symlink(folder.write("target.json", object).c_str(), link.c_str()), 0);
    const std::string fifo = folder.file("fifo.json");
    // A plain blocking open of a FIFO with no writer would hang, so it matters that the read
    // returns at all.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(CoworkSessionSidecar::read(atCap), (CoworkSessionSidecar{"t", std::nullopt, std::nullopt}));
    EXPECT_EQ(CoworkSessionSidecar::read(overCap), std::nullopt);
    EXPECT_EQ(CoworkSessionSidecar::read(link), std::nullopt);
    EXPECT_EQ(CoworkSessionSidecar::read(fifo), std::nullopt);
    EXPECT_EQ(CoworkSessionSidecar::read(folder.path()), std::nullopt);
    EXPECT_EQ(CoworkSessionSidecar::read(folder.file("missing.json")), std::nullopt);
    EXPECT_EQ(CoworkSessionSidecar::read(""), std::nullopt);
}
