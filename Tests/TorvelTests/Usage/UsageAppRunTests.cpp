/*
 * Checks what a running app saves about the signed-in account, seen from outside its process. The
 * fixture lays out a fresh home, launches the app and waits for its socket; a test may then send
 * events through the bridge. Because the app writes in its own time, the tests poll its JSON files
 * until the expected content appears or a time limit passes. The sign-in file has to be written
 * before the launch, and the launch has to finish before an event is sent.
 */
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include "Support/ProgramRun.h"
#include "Support/TemporaryFolder.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#if defined(TORVEL_APP_BINARY) && defined(TORVEL_BRIDGE_BINARY)

// The real app, offscreen, in a temporary home, fed by the real bridge and watched through the
// files it writes. What only the views show (a card's account tag, the meters) is checked
// in-process beside the store's parts.
namespace torvel {
namespace {

using testing::ProgramRun;
using testing::waitFor;

// A failed stat gives 0, which is none of the modes expected below, so a missing path fails the
// comparison. The mask keeps the setuid, setgid and sticky bits, so 0600 matches only when those
// are clear too.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

class UsageAppRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.empty());
        for (const char* sub : {"home/.claude/projects", "home/work", "config/torvel", "runtime"}) {
            std::filesystem::create_directories(folder + "/" + sub);
        }
        // The umask decides the mode of a newly created folder, so this one is narrowed to 0700
        // afterwards: XDG_RUNTIME_DIR has to belong to its user alone.
        std::filesystem::permissions(folder + "/runtime", std::filesystem::perms::owner_all);
        // No idle ask runs here: nothing of this machine's Claude Code is started.
        UserDefaults::atFilePath(folder + "/config/torvel/es.mirelund.skerrow.json")->set(false, "usageRefreshIdle");
    }

    // app is null when a test stopped before launching, and exitStatus is set once the app has
    // ended; neither case is signalled.
    void TearDown() override {
        if (app && !app->exitStatus) {
            app->signal(SIGTERM);
            app->ends(15);
        }
    }

    std::string home() const { return folder + "/home"; }

    // The stream is a temporary, so the file is flushed and closed before this returns and before
    // any later event. Opening it truncates, so a second call replaces the account.
    void signIn(const std::string& email, const std::string& uuid) const {
        std::ofstream(home() + "/.claude.json")
            << R"({"oauthAccount":{"emailAddress":")" << email << R"(","accountUuid":")" << uuid << R"("}})";
    }

    void launch() {
        app = std::make_unique<ProgramRun>(std::vector<std::string>{TORVEL_APP_BINARY},
                                           std::map<std::string, std::string>{
                                               {"HOME", home()},
                                               {"XDG_CONFIG_HOME", folder + "/config"},
                                               {"XDG_RUNTIME_DIR", folder + "/runtime"},
                                               {"TORVEL_SOCKET_PATH", folder + "/hook.sock"},
                                               {"QT_QPA_PLATFORM", "offscreen"},
                                               {"TORVEL_LOG_STDERR", "1"},
                                               {"PATH", "/usr/bin:/bin"},
                                           },
                                           folder + "/app.log");
        // The socket is the sign that events can be delivered: hook() points the bridge at this
        // same path.
        ASSERT_TRUE(waitFor([&] { return std::filesystem::is_socket(folder + "/hook.sock"); }, 30)) << appLog();
    }

    // Runs one bridge to its end for one event. The session id is fixed at s1, so a later event
    // concerns the same card, the one savedCard() looks for.
    void hook(const std::string& event) const {
        ProgramRun bridge({TORVEL_BRIDGE_BINARY, "--source", "claude"},
                          {{"HOME", home()},
                           {"XDG_CONFIG_HOME", folder + "/config"},
                           {"TORVEL_SOCKET_PATH", folder + "/hook.sock"},
                           {"PATH", "/usr/bin:/bin"}},
                          folder + "/bridge.log",
                          R"({"hook_event_name":")" + event + R"(","session_id":"s1","cwd":")" + home() + R"(/work"})");
        ASSERT_TRUE(bridge.ends(10));
        EXPECT_EQ(bridge.exitStatus, 0);
    }

    // An unreadable file and text that yields no JSON both come back empty, so a poll simply tries
    // again.
    std::optional<JSON> readJSON(const std::string& path) const {
        const std::optional<Bytes> bytes = FileContents::read(path);
        return bytes ? JSONReading::parse(asStringView(*bytes)) : std::nullopt;
    }

    // The saved record of card "s1", once the app has written one.
    std::optional<JSON> savedCard() const {
        const std::optional<JSON> saved = readJSON(home() + "/.torvel/sessions.json");
        if (!saved || !saved->is_array()) return std::nullopt;
        for (const JSON& record : *saved) {
            if (record.is_object() && record.value("sessionId", "") == "s1") return record;
        }
        return std::nullopt;
    }

    // A missing key, a value that is no object and an object without accountUuid share one
    // fallback, so a poll can go on over a half-filled card instead of throwing.
    static std::string account(const JSON& card, const char* key) {
        const auto found = card.find(key);
        return found != card.end() && found->is_object() ? found->value("accountUuid", "") : "";
    }

    std::string appLog() const {
        std::ifstream file(folder + "/app.log");
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    // Order matters: folder is initialised from temporary, and app, declared last, is destroyed
    // first, while its folder still exists.
    testing::TemporaryFolder temporary{"torvel-usage-app"};
    std::string folder = temporary.path();
    std::unique_ptr<ProgramRun> app;
};

TEST_F(UsageAppRun, theSavedCardKeepsTheAccountItStartedUnderAndFollowsASwitch) {
    signIn("dev@corp.com", "u-1");
    launch();
    hook("SessionStart");
    std::optional<JSON> card;
    // Each poll overwrites card, so after a timeout it holds the last read, possibly nothing;
    // hence the assertion before it is dereferenced.
    EXPECT_TRUE(waitFor([&] { return (card = savedCard()) && account(*card, "accountLatest") == "u-1"; }, 3)) << appLog();
    ASSERT_TRUE(card) << appLog();
    EXPECT_EQ(account(*card, "accountFirst"), "u-1");
    EXPECT_EQ(card->value("claudeStore", "absent"), "") << "the default folder is saved as the empty store";
    EXPECT_EQ(card->dump().find("dev@corp.com"), std::string::npos) << "the e-mail address stays out of the file";

    signIn("ops.team@corp.com", "u-2");
    hook("UserPromptSubmit");
    // Waiting for u-2 proves that the record was rewritten after the switch. Without it,
    // accountFirst could be checked on the old record, where u-1 proves nothing.
    EXPECT_TRUE(waitFor([&] { return (card = savedCard()) && account(*card, "accountLatest") == "u-2"; }, 3)) << appLog();
    ASSERT_TRUE(card);
    EXPECT_EQ(account(*card, "accountFirst"), "u-1") << "the first sighting stays";
}

TEST_F(UsageAppRun, aRefreshRemembersTheSignedInAccountsAddressInAPrivateFile) {
    signIn("dev@corp.com", "u-1");
    launch();
    const std::string names = home() + "/.torvel/account-names.json";
    std::optional<JSON> stored;
    ASSERT_TRUE(waitFor([&] { return (stored = readJSON(names)).has_value(); }, 15)) << appLog();
    ASSERT_TRUE(stored->is_object());
    // An absent path yields a null value, which is no number, so the next line fails and prints
    // the whole file.
    const JSON seen = stored->value(JSON::json_pointer("/accounts/u-1/lastSeenAt"), JSON());
    ASSERT_TRUE(seen.is_number()) << stored->dump();
    const std::optional<Bytes> bytes = FileContents::read(names);
    ASSERT_TRUE(bytes);
    // The time is the one part not known beforehand, so it is copied from the parsed file; the
    // rest is compared byte by byte, and an extra member or a space would fail.
    EXPECT_EQ(std::string(asStringView(*bytes)),
              R"({"accounts":{"u-1":{"email":"dev@corp.com","lastSeenAt":)" + seen.dump() + R"(}},"version":1})");
    EXPECT_EQ(modeOf(names), 0600u);
    EXPECT_EQ(modeOf(home() + "/.torvel"), 0700u);
}

} // namespace
} // namespace torvel

#endif
