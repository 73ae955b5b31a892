/*
 * Checks that the explanation of the Pending tab in the tips card fits the ways a card can come to
 * show that word. The test first drives a store through three such ways (a finished turn, a silent
 * tool call and a restored session) and reads the shown word with wordOf. It then looks up the
 * tab's text with pendingMeaning, first in English and then in eight other languages.
 */
#include "Torvel/Panel/TipsCardSections.h"

#include "Torvel/L10n/L10n.h"
#include "Torvel/Persistence/PersistedSession.h"
#include "Torvel/Persistence/Restore.h"
#include "TorvelCore/Organization/Presentation/PanelPresentation.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

#include <QVariantMap>

namespace torvel {
namespace {

using testing::AppStateTestStore;

// Asks for the word with the same card's own done state, so the result depends on nothing but the
// stored session.
std::optional<PanelTerm> wordOf(const StoreCore& store, const std::string& id) {
    const SessionSnapshot& card = store.sessionMap().at(id);
    return PanelPresentation::word(card, PanelPresentation::isPresentedDone(card));
}

// Finds the tab by its translated name in the first section, since the rows carry shown text and
// no key. If no tab has that name the result is an empty string, which fails the callers' contains
// checks.
QString pendingMeaning(std::string_view language) {
    const TipsCardSections::Lookup text = [language](std::string_view key) { return L10n::text(key, language); };
    const QVariantList sections = TipsCardSections::sections(TipsContent::rows(false, false, {}), text, language);
    for (const QVariant& tab : sections.at(0).toMap()["tabs"].toList()) {
        if (tab.toMap()["name"].toString() == QString::fromStdString(L10n::text("chip_pending", language))) {
            return tab.toMap()["meaning"].toString();
        }
    }
    return {};
}

// A card rests as Pending when its agent ends the turn, but also when a tool call has been
// silent past the stall backstop and when the app restarts while the agent works: the tab's
// meaning must not say the agent stopped, full stop.
TEST(TipsCardSections, thePendingMeaningCoversTheCardsThatRestWithoutTheirAgentStopping) {
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    store.handleEvent(AppStateTestStore::event("UserPromptSubmit", {{"session_id", "stopped"}, {"prompt", "go"}}));
    store.handleEvent(AppStateTestStore::event("Stop", {{"session_id", "stopped"}}));
    store.handleEvent(AppStateTestStore::event("UserPromptSubmit", {{"session_id", "in-tool"}, {"prompt", "test"}}));
    // No event reports the end of this tool call, so it stays open while the clock moves on.
    store.handleEvent(AppStateTestStore::event(
        "PreToolUse", {{"session_id", "in-tool"}, {"tool_name", "Bash"}, {"tool_use_id", "t1"},
                       {"tool_input", {{"command", "sleep 900"}}}}));
    EXPECT_EQ(wordOf(store, "in-tool"), PanelTerm::working);
    // One second short of the limit: 179 seconds still read as working, and the next second makes
    // 180, the three minutes at which the card comes to rest.
    fixture.advance(179);
    store.advanceStatusClock();
    EXPECT_EQ(wordOf(store, "in-tool"), PanelTerm::working);
    fixture.advance(1);
    store.advanceStatusClock();
    EXPECT_EQ(wordOf(store, "stopped"), PanelTerm::pending);
    EXPECT_EQ(wordOf(store, "in-tool"), PanelTerm::pending)
        << "three silent minutes inside a tool, and no transcript says otherwise";

    // The last activity is only 30 seconds old, far below the 180 of the silent tool call, so it
    // is the restoring and not the silence that makes this card Pending.
    PersistedSession working;
    working.sessionId = "restored";
    working.source = "claude";
    working.startTime = addingSeconds(fixture.now, -120);
    working.lastActivity = addingSeconds(fixture.now, -30);
    working.lastUserPrompt = "refactor the parser";
    store.restore().restoreSessions({working});
    EXPECT_EQ(wordOf(store, "restored"), PanelTerm::pending) << "a restored card keeps no activity of its own";

    const QString meaning = pendingMeaning(L10n::english);
    EXPECT_TRUE(meaning.contains("stopped")) << meaning.toStdString();
    EXPECT_TRUE(meaning.contains("quiet")) << meaning.toStdString();
    EXPECT_TRUE(meaning.contains("restarted")) << meaning.toStdString();
    // The English words cannot be looked for in a translation, so the app's own name, which stays
    // the same in these languages, stands in for the part about the restart.
    for (std::string_view language : {"de", "fr", "es", "ja", "ko", "zh", "zh-Hant", "tr"}) {
        EXPECT_TRUE(pendingMeaning(language).contains("Skerrow")) << language << ": names the app's restart too";
    }
}

} // namespace
} // namespace torvel
