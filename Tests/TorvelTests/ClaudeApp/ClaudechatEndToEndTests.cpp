// The real app over a desktop store written by the LevelDB library under a temporary config home:
// a chat that waits on permission is a card in needs-you, and a later put that clears the wait
// resolves its ask.
#include "Support/AppHome.h"
#include "Support/DesktopStore/DesktopStoreFixture.h"
#include "Support/DesktopStore/NodeV8Serializer.h"
#include "Support/ProgramRun.h"
#include "Support/WaitFor.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/JSON.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <optional>
#include <set>
#include <string>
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
        ASSERT_FALSE(folder.empty());
    }

    std::map<std::string, std::string> environment() const {
        return home.environment({{"XDG_CACHE_HOME", folder + "/cache"}, {"QT_QPA_PLATFORM", "offscreen"}});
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

    std::string log() const { return home.log(); }

    testing::AppHome home{"torvel-claudechat-e2e"};
    std::string folder = home.path();
};

TEST_F(ClaudechatEndToEnd, aChatWaitingOnPermissionIsACardInNeedsYouUntilAPutClearsIt) {
    DesktopStoreFixture store(folder + "/config/Claude/IndexedDB");
    store.putCache(DesktopStoreFixture::storedValue(cache(true)));

    ProgramRun app({TORVEL_APP_BINARY}, environment(), home.logPath());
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
