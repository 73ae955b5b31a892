/*
 * Checks the lookup of an account by uid in a passwd-format file. The call has the shape of
 * getpwuid_r: the caller supplies entry and buffer, the return value is an error code, and the
 * result pointer tells found from not found. A helper boils one call down to the error and an
 * optional home folder, which is all that the tests compare.
 */
#include "TorvelBridge/PasswordFile.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

using namespace torvel;
using torvel::testing::TemporaryFolder;

namespace {

struct Found {
    int error = 0;
    std::optional<std::string> home;
};

Found lookUp(uid_t uid, const std::string& path, std::size_t bufferSize = 4096) {
    std::vector<char> buffer(bufferSize);
    passwd entry{};
    passwd stale{};
    passwd* result = &stale;   // must be cleared when nothing is found
    Found found;
    found.error = PasswordFile::lookUp(uid, path, &entry, buffer.data(), buffer.size(), &result);
    // Copied into a string, since the entry and the buffer are local and end with this call.
    if (result) found.home = result->pw_dir;
    return found;
}

} // namespace

TEST(PasswordFile, findsTheAccountsLineAndPassesOverWhatIsNotOne) {
    struct Case {
        const char* name;
        const char* content;
        uid_t uid;
        std::optional<std::string> home;
    };
    const std::vector<Case> cases = {
        {"the line with the uid", "root:x:0:0:root:/root:/bin/bash\nana:x:1000:1000:Ana:/home/ana:/bin/sh\n", 1000,
         "/home/ana"},
        {"unreadable lines before it", "not a passwd line\n\n#comment\nana:x:1000:1000::/home/ana:/bin/sh\n", 1000,
         "/home/ana"},
        {"compat lines are no accounts", "+::0:0:::\n-bob:x:1000:1000::/nowhere:\nana:x:1000:1000::/home/ana:\n", 1000,
         "/home/ana"},
        {"the first of two lines wins", "ana:x:1000:1000::/home/ana:\nalias:x:1000:1000::/home/alias:\n", 1000,
         "/home/ana"},
        {"a last line without its newline", "ana:x:1000:1000::/home/ana:/bin/sh", 1000, "/home/ana"},
        {"no line with the uid", "root:x:0:0:root:/root:/bin/bash\n", 1000, std::nullopt},
        {"a uid only as a group", "ana:x:1001:1000::/home/ana:\n", 1000, std::nullopt},
        {"an empty file", "", 0, std::nullopt},
    };
    const TemporaryFolder folder("torvel-passwd");
    for (const Case& c : cases) {
        const Found found = lookUp(c.uid, folder.write("passwd", c.content));
        // Finding no account is not an error: the cases that expect no home still expect 0 here.
        EXPECT_EQ(found.error, 0) << c.name;
        EXPECT_EQ(found.home, c.home) << c.name;
    }
}

TEST(PasswordFile, reportsAMissingFileAsNoAccountAndATooSmallBufferAsAnError) {
    const TemporaryFolder folder("torvel-passwd");
    const Found missing = lookUp(1000, folder.file("absent"));
    EXPECT_EQ(missing.error, 0);
    EXPECT_EQ(missing.home, std::nullopt);

    // The 200 filler characters alone exceed the 64-byte buffer of the next call, while the
    // default 4096 bytes hold the whole line, as the last lookup on the same file confirms.
    const std::string path = folder.write("passwd", "ana:x:1000:1000:" + std::string(200, 'A') + ":/home/ana:\n");
    const Found cramped = lookUp(1000, path, 64);
    EXPECT_EQ(cramped.error, ERANGE);
    EXPECT_EQ(cramped.home, std::nullopt);
    EXPECT_EQ(lookUp(1000, path).home, "/home/ana");
}
