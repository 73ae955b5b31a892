// The real app over a desktop store written by the LevelDB library under a temporary config home:
// a chat that waits on permission is a card in needs-you, and a later put that clears the wait
// resolves its ask.
#include "Support/DesktopStore/DesktopStoreFixture.h"
#include "Support/DesktopStore/NodeV8Serializer.h"
#include "Support/ProgramRun.h"
#include "Support/TemporaryFolder.h"
#include "Support/WaitFor.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/JSON.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#if defined(TORVEL_APP_BINARY)

namespace torvel {
namespace {

using testing::DesktopStoreFixture;
using testing::ProgramRun;
using testing::waitFor;

// The saved query cache with one chat of the chat list, waiting on permission or not.
std::string cache(bool waitsOnPermission) {
    const std::string now = ISO8601::format(WallClock::now());
    return "({buster: 'v1:user', clientState: {queries: [{queryKey: ['chat_conversation_list'], state: {data: {pages: "
           "[{data: [{uuid: 'c1', name: 'Plan the trip', updated_at: '" +
           now + "', needs_input: " + (waitsOnPermission ? "true" : "false") +
           ", needs_input_kind: 'permission'}]}]}, dataUpdatedAt: 1}}]}})";
}

class ClaudechatEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::NodeV8Serializer::available()) GTEST_SKIP() << "Node serialises the cache";
        for (const char* sub : {"home", "config", "runtime"}) std::filesystem::create_directories(folder + "/" + sub);
        std::filesystem::permissions(folder + "/runtime", std::filesystem::perms::owner_all);
    }

    std::map<std::string, std::string> environment() const {
        return {{"HOME", folder + "/home"},
                {"XDG_CONFIG_HOME", folder + "/config"},
                {"XDG_CACHE_HOME", folder + "/cache"},
                {"XDG_RUNTIME_DIR", folder + "/runtime"},
                {"TORVEL_SOCKET_PATH", folder + "/hook.sock"},
                {"QT_QPA_PLATFORM", "offscreen"},
                {"TORVEL_LOG_STDERR", "1"},
                {"PATH", "/usr/bin:/bin"}};
    }

    // The chat card as the visibility census last wrote it: its bucket, or none.
    std::optional<std::string> censusBucket() const {
        const std::optional<Bytes> bytes = FileContents::read(folder + "/home/.torvel/visibility.json");
        if (!bytes) return std::nullopt;
        const std::optional<JSON> census = JSONReading::parse(asStringView(*bytes));
        if (!census || !census->contains("cards")) return std::nullopt;
        for (const JSON& card : (*census)["cards"]) {
            if (card.value("key", "") == "claudechat:c1") return card.value("bucket", "");
        }
        return std::nullopt;
    }

    std::string log() const {
        std::ifstream file(folder + "/app.log");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    testing::TemporaryFolder temporary{"torvel-claudechat-e2e"};
    std::string folder = temporary.path();
};

TEST_F(ClaudechatEndToEnd, aChatWaitingOnPermissionIsACardInNeedsYouUntilAPutClearsIt) {
    DesktopStoreFixture store(folder + "/config/Claude/IndexedDB");
    store.putCache(DesktopStoreFixture::storedValue(cache(true)));

    ProgramRun app({TORVEL_APP_BINARY}, environment(), folder + "/app.log");
    ASSERT_TRUE(app.started());
    // Within two heartbeats the read lands; the census follows the save after it.
    ASSERT_TRUE(waitFor([&] { return censusBucket() == "needsYou"; }, 20)) << log();

    store.putCache(DesktopStoreFixture::storedValue(cache(false)));
    ASSERT_TRUE(waitFor([&] { return censusBucket() && censusBucket() != "needsYou"; }, 20)) << log();

    app.signal(SIGTERM);
    ASSERT_TRUE(app.ends(15)) << log();
    const Bytes sessions = FileContents::read(folder + "/home/.torvel/sessions.json").value_or(Bytes());
    const std::string saved(asStringView(sessions));
    EXPECT_NE(saved.find("claudechat:c1"), std::string::npos);
    EXPECT_EQ(saved.find("claudechat-store:permission:claudechat:c1"), std::string::npos) << "the ask was resolved";

    const std::string text = log();
    std::map<std::string, int> reads;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find("claudechat read: store=decoded");
        if (at != std::string::npos) ++reads[line.substr(at)];
    }
    EXPECT_FALSE(reads.empty()) << text;
    for (const auto& [line, count] : reads) EXPECT_EQ(count, 1) << line;
    EXPECT_EQ(text.find("claude window:"), std::string::npos);
}

} // namespace
} // namespace torvel

#endif
