/*
 * Checks how the path of a herdr socket is found, in three steps. Candidate paths are first
 * gathered from the session's environment, its peers, the app's own environment and conventional
 * places. A resolver then asks a caller's predicate about them in turn, and a file check decides
 * whether a path is a socket that can be used. The first two steps work on plain strings, so only
 * the last test touches the disk, with a real bound socket in a temporary folder.
 */
#include "TorvelCore/Jump/HerdrSocketDiscovery.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace torvel;
namespace Discovery = torvel::HerdrSocketDiscovery;

namespace {

// A bound socket file at `path` (nobody accepts on it; discovery only looks at the file).
int bindSocket(const std::string& path) {
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address was zeroed above, so a path of at most one byte less than `sun_path` still ends
    // in a zero byte. A longer path would overrun the field, as nothing here checks the size.
    std::memcpy(address.sun_path, path.data(), path.size());
    if (::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

} // namespace

TEST(HerdrSocketDiscovery, offersCandidatesInOrderOfTrust) {
    struct Case {
        const char* name;
        Discovery::Environment session;
        std::vector<Discovery::Environment> peers;
        Discovery::Environment ambient;
        std::string home;
        std::vector<std::string> expected;
    };
    // In the first row both peers name /p.sock and it is expected once. In the second, "/cfg/" and
    // "/home/u/" must not yield a double slash. The third shows that XDG_CONFIG_HOME counts only
    // in the app's own environment.
    const std::vector<Case> cases = {
        {"peers once, then the app's own, then the conventional places",
         {},
         {{{"HERDR_SOCKET_PATH", "/p.sock"}}, {{"HERDR_SOCKET_PATH", "/p.sock"}}},
         {{"HERDR_SOCKET_PATH", "/a.sock"}, {"XDG_CONFIG_HOME", "/cfg"}},
         "/home/u",
         {"/p.sock", "/a.sock", "/cfg/herdr/herdr.sock", "/home/u/.config/herdr/herdr.sock"}},
        {"the session first; empty values skipped",
         {{"HERDR_SOCKET_PATH", "/s.sock"}},
         {{{"HERDR_SOCKET_PATH", ""}}},
         {{"HERDR_SOCKET_PATH", ""}, {"XDG_CONFIG_HOME", "/cfg/"}},
         "/home/u/",
         {"/s.sock", "/cfg/herdr/herdr.sock", "/home/u/.config/herdr/herdr.sock"}},
        {"a configuration folder in a session is not consulted; no home, no home candidate",
         {{"XDG_CONFIG_HOME", "/elsewhere"}},
         {},
         {{"XDG_CONFIG_HOME", ""}},
         "",
         {}},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(Discovery::candidates(testCase.session, testCase.peers, testCase.ambient, testCase.home),
                  testCase.expected)
            << testCase.name;
    }
}

TEST(HerdrSocketDiscovery, resolvesToTheFirstUsableCandidateOnly) {
    std::vector<std::string> asked;
    const auto third = [&](const std::string& path) {
        asked.push_back(path);
        return path == "/c.sock";
    };
    const Discovery::Environment ambient{{"HERDR_SOCKET_PATH", "/c.sock"}};
    const std::vector<Discovery::Environment> peers{{{"HERDR_SOCKET_PATH", "/b.sock"}}};
    EXPECT_EQ(Discovery::resolve({{"HERDR_SOCKET_PATH", "/a.sock"}}, peers, ambient, "/home/u", third), "/c.sock");
    // The record proves the order and the early stop: /c.sock is accepted, so the candidate under
    // /home/u is not asked about.
    EXPECT_EQ(asked, (std::vector<std::string>{"/a.sock", "/b.sock", "/c.sock"}));
    EXPECT_EQ(Discovery::resolve({}, {}, {}, "", third), std::nullopt);
}

TEST(HerdrSocketDiscovery, acceptsOnlyThisUsersSocketFilesThatFitAnAddress) {
    const torvel::testing::TemporaryFolder folder("torvel-discovery");
    // Pad the folder so the socket's path is exactly the address limit, then one byte more.
    const std::size_t limit = sizeof(sockaddr_un::sun_path) - 1;
    const std::string base = folder.path() + "/";
    // The subtraction is unsigned, so the temporary folder's path must be shorter than the limit
    // or the padding length would wrap.
    const std::string longest = base + std::string(limit - base.size(), 's');
    // The four bytes left off are the length of "/../". This folder plus that detour therefore
    // fills the limit exactly, and whatever file name follows exceeds it.
    const std::string over = base + std::string(limit - base.size() - 4, 'o');
    ASSERT_EQ(longest.size(), limit);
    const int bound = bindSocket(longest);
    ASSERT_GE(bound, 0);
    const uid_t me = ::getuid();
    EXPECT_TRUE(Discovery::isUsableSocket(longest, me));
    // Changing the expected owner instead of the file's real one lets this run without root.
    EXPECT_FALSE(Discovery::isUsableSocket(longest, me + 1)) << "another user's socket";
    // The same socket, reached through one byte more of path.
    std::filesystem::create_directory(over);
    const std::string throughLonger = over + "/../" + std::string(limit - base.size(), 's');
    EXPECT_GT(throughLonger.size(), limit);
    EXPECT_FALSE(Discovery::isUsableSocket(throughLonger, me));

    // The target was accepted above, so a check that followed the link would wrongly return true
    // here.
    const std::string link = folder.file("link.sock");
    std::filesystem::create_symlink(longest, link);
    EXPECT_FALSE(Discovery::isUsableSocket(link, me)) << "a symbolic link to the socket";
    EXPECT_FALSE(Discovery::isUsableSocket(folder.write("plain", "x"), me));
    EXPECT_FALSE(Discovery::isUsableSocket(folder.path(), me));
    EXPECT_FALSE(Discovery::isUsableSocket(folder.file("missing"), me));
    EXPECT_FALSE(Discovery::isUsableSocket("", me));
    ::close(bound);
}
