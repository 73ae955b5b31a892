/*
 * Switches the shared localiser between languages and checks that panel phrases, the collapsed
 * pill and the tray menu follow. Each test goes through choose, which also checks that the choice
 * reached the temporary settings, and then reads the texts back. The localiser is shared by the
 * whole process, so TearDown returns it to the system choice while the fixture's settings still
 * exist.
 */
#include "Torvel/L10n/L10n.h"
#include "Torvel/L10n/L10nPanelStrings.h"
#include "TorvelCore/Panel/CollapsedPill.h"
#include "TorvelCore/Session/SessionSummary.h"
#include "Torvel/Shell/StatusItemController.h"
#include "Support/TemporarySettings.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <chrono>

namespace torvel {
namespace {

// The app's wording follows "appLanguage": the panel's phrases, the tray menu, and the fallbacks
// for a language without a table and for a key without a text.
class AppLanguage : public ::testing::Test {
protected:
    void TearDown() override { L10n::shared().setLanguage(std::string(L10n::systemChoice)); }

    // A failed ASSERT_EQ leaves only this helper, not the test that called it.
    void choose(const std::string& language) {
        L10n::shared().setLanguage(language);
        ASSERT_EQ(settings.defaults->stringForKey("appLanguage"), language);
    }

    // Builds a new controller on each call, so the titles belong to the language in force at that
    // moment.
    static std::vector<std::string> trayMenuTitles() {
        StatusItemController controller;
        controller.syncVisibility();
        std::vector<std::string> titles;
        for (const QAction* action : controller.menu()->actions()) {
            if (!action->isSeparator()) titles.push_back(action->text().toStdString());
        }
        return titles;
    }

    testing::TemporarySettings settings;
};

TEST_F(AppLanguage, panelWordingAndTrayMenuFollowTheChosenLanguage) {
    settings.defaults->set(true, "hideWhenNoSession");
    const auto now = WallClock::now();
    SessionSummary summary;
    summary.activeSessionCount = 4;
    // Built once, before a language is chosen: the same object must change its answers as the loop
    // switches.
    const L10nPanelStrings followingTheApp;

    struct Case {
        std::string language;
        std::string pill;
        std::string running;
        std::string restingChip;
        std::vector<std::string> menu;
    };
    const std::vector<Case> cases{
        {"de", "3 BRAUCHEN DICH · 12m", "läuft seit 5m", "Ruhend", {"Einstellungen…", "Beenden"}},
        {"ja", "3件 要対応 · 12m", "5m 実行中", "休止中", {"設定…", "終了"}},
        {"en", "3 NEED YOU · 12m", "running 5m", "Resting", {"Settings…", "Quit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        choose(c.language);
        // Both times derive from one now, so the wait is exactly 12m. The pill's 3 is the
        // argument, not the summary's 4.
        const PillDisplay pill =
            collapsedPillDisplay(summary, 3, now - std::chrono::minutes(12), now, followingTheApp);
        EXPECT_EQ(pill.text, c.pill);
        EXPECT_EQ(followingTheApp.timeInBucket(StatusBucket::running, "5m"), c.running);
        EXPECT_EQ(followingTheApp.filterChipLabel(PanelTerm::idle), c.restingChip);
        EXPECT_EQ(trayMenuTitles(), c.menu);
    }
}

TEST_F(AppLanguage, aLanguageWithoutATableReadsEnglishAndAnUnknownKeyReadsAsItself) {
    choose("pt");
    EXPECT_EQ(L10n::shared()["quit"], "Quit");
    EXPECT_EQ(L10nPanelStrings().sessionCount(2), "2 sessions");
    choose("de");
    EXPECT_EQ(L10n::shared()["no_such_key_anywhere"], "no_such_key_anywhere");
}

} // namespace
} // namespace torvel
