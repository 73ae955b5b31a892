#include "TorvelTests/Store/AppStateTestStore.h"

#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Log/RecordingLogSink.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using torvel::testing::AppStateTestStore;

// A Codex desktop-app card, a Codex terminal card and a Claude Code card.
void addCards(AppStateTestStore& fixture) {
    SessionSnapshot& app = fixture.addCard("codexapp:t1");
    app.source = "codex";
    app.providerSessionId = "t1";
    fixture.addCard("t2").source = "codex";
    fixture.addCard("c3").source = "claude";
}

TEST(DiscoveryFollowUps, codexCardsWhoseThreadsTheCatalogueArchivedAreWithdrawnAndHeldAway) {
    AppStateTestStore fixture;
    addCards(fixture);
    const auto sink = std::make_shared<RecordingLogSink>();
    const auto previous = Log::installSink(sink);
    AppState& store = *fixture.store;
    EXPECT_EQ(store.codexCatalogueThreadIds(), (std::set<std::string>{"t1", "t2"}));

    store.withdrawCodexCardsArchivedInCatalogue({{"t1", fixture.now}, {"t2", fixture.now}, {"c3", fixture.now}});
    Log::installSink(previous);
    EXPECT_EQ(store.sessionMap().size(), 1u);
    EXPECT_TRUE(store.sessionMap().contains("c3")) << "only Codex cards are the catalogue's";
    int withdrawn = 0;
    for (const LogLine& line : sink->lines()) withdrawn += line.message.find("codex archive withdrew session=") != std::string::npos;
    EXPECT_EQ(withdrawn, 2);

    DiscoveredSession again;
    again.sessionId = "t2";
    again.source = "codex";
    again.modifiedAt = fixture.now;
    EXPECT_TRUE(store.codexArchiveHoldsBack(again, {}));
    again.modifiedAt = addingSeconds(fixture.now, 5);
    EXPECT_FALSE(store.codexArchiveHoldsBack(again, {})) << "it shows life after the withdrawal";
}

TEST(DiscoveryFollowUps, onlyAStoredCodexTerminalCardIsATerminalRuleCard) {
    AppStateTestStore fixture;
    addCards(fixture);
    const AppState& store = *fixture.store;
    EXPECT_TRUE(store.isCodexTerminalRuleCard("t2"));
    EXPECT_FALSE(store.isCodexTerminalRuleCard("codexapp:t1"));
    EXPECT_FALSE(store.isCodexTerminalRuleCard("c3"));
    EXPECT_FALSE(store.isCodexTerminalRuleCard("t9"));
    EXPECT_FALSE(store.isCodexTerminalRuleCard("codexapp:t9"));
}

} // namespace
} // namespace torvel
