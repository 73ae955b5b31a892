/*
 * Checks which name an ask card shows for a session. A remembered pane name comes before the
 * session title, and with neither there is no name, even though the card has a folder. Storing
 * pane names also has to emit sessionsChanged, but only when they differ from the names already
 * held.
 */
#include "TorvelTests/Store/AppStateTestStore.h"
#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Asks/QuestionBarNames.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::AppStateTestStore;

TEST(AppStateQuestionBarNameTest, theAskCardsNameTheSessionUnlessOnlyItsFolderWouldSpeak) {
    struct Case {
        const char* name;
        std::optional<std::string> sessionTitle;
        std::optional<std::string> paneName;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases{
        {"only the folder", std::nullopt, std::nullopt, std::nullopt},
        {"a session title", "Fix the login", std::nullopt, "Fix the login"},
        {"the remembered pane name outranks the title", "Fix the login", "api-server", "api-server"},
        {"a pane name alone", std::nullopt, "api-server", "api-server"},
        {"a generic launch name still beats the folder", std::nullopt, "claude", "claude"},
    };
    for (const Case& c : cases) {
        AppStateTestStore fixture;
        AppState& store = fixture.appState();
        SessionSnapshot& card = fixture.addCard("s1");
        card.cwd = "/work/project";
        card.sessionTitle = c.sessionTitle;
        // Pane names are kept in the store by session id, not on the card, so a case without one
        // skips the call and leaves the names as a new store has them.
        if (c.paneName) store.questionBarNames().setSessionPaneNames({{"s1", *c.paneName}});
        EXPECT_EQ(store.questionBarNames().questionBarName("s1"), c.expected) << c.name;
        EXPECT_EQ(store.questionBarNames().questionBarName("nobody"), std::nullopt) << c.name << ": no card, no name";
    }
}

TEST(AppStateQuestionBarNameTest, rememberingAPaneNameRedrawsTheCards) {
    AppStateTestStore fixture;
    AppState& store = fixture.appState();
    fixture.addCard("s1").cwd = "/work/project";
    int redraws = 0;
    QObject::connect(&store, &AppState::sessionsChanged, [&] { ++redraws; });
    store.questionBarNames().setSessionPaneNames({{"s1", "api-server"}});
    EXPECT_EQ(redraws, 1);
    // An equal map must not emit again: the count stays at 1, so the same names can be passed
    // repeatedly without a redraw.
    store.questionBarNames().setSessionPaneNames({{"s1", "api-server"}});
    EXPECT_EQ(redraws, 1) << "the same names announce nothing";
    EXPECT_EQ(store.questionBarNames().sessionPaneNames().at("s1"), "api-server");
}

} // namespace
} // namespace torvel
