/*
 * Checks the sheet that edits the list of hidden folder patterns. The patterns and their flags
 * live in a settings file as comma-separated text, and the counts come from a map of sessions
 * owned by the fixture. The sheet turns both into rows and announces changes through a signal,
 * which the tests wait for by running the event loop before they read the rows again.
 */
#include "Torvel/SettingsUI/Pages/HiddenFoldersSheetModel.h"

#include "Support/EventLoop.h"
#include "Support/TemporaryFolder.h"
#include "Torvel/L10n/L10n.h"

#include <gtest/gtest.h>

#include <QVariantMap>

namespace torvel {
namespace {

// Members are initialised in the order declared, and that order matters: the settings file needs
// the folder, the settings object needs the defaults, and the clock reads the fixed time.
struct HiddenFoldersModelFixture : ::testing::Test {
    testing::TemporaryFolder folder{"torvel-hidden-folders-sheet"};
    std::shared_ptr<UserDefaults> defaults = UserDefaults::atFilePath(folder.path() + "/settings.json");
    UserSettings settings{defaults};
    L10n l10n{[] { return std::vector<std::string>{"en"}; }};
    const TimePoint now = timePointFromSecondsSince1970(1'700'000'000);
    const TorvelClock clock{[this] { return now; }};
    std::map<std::string, SessionSnapshot> sessions;

    void addSession(const std::string& id, const std::string& cwd) {
        SessionSnapshot made(now, clock);
        made.cwd = cwd;
        // The first session with an id stays, because emplace does not overwrite, so each test
        // needs distinct ids.
        sessions.emplace(id, made);
    }
    // Hands out a pointer to the fixture's own map, or null to stand for a store that is not
    // there. The id "pinned" counts as pinned in both cases.
    StoreSessions store(bool present) {
        return {.sessions = [this, present]() { return present ? &sessions : nullptr; },
                .pinnedIds = [] { return std::set<std::string>{"pinned"}; },
                .hiddenSessionIds = {},
                .paneNames = {}};
    }
    static std::vector<std::string> column(const QVariantList& rows, const char* field) {
        std::vector<std::string> values;
        for (const QVariant& row : rows) values.push_back(row.toMap().value(field).toString().toStdString());
        return values;
    }
};

TEST_F(HiddenFoldersModelFixture, rowsCountWhatEachPatternHidesAndRedrawOnEveryWrite) {
    addSession("a", "/work/build/a");
    addSession("b", "/work/build/b");
    addSession("pinned", "/work/build/p");
    addSession("c", "/work/tmp/c");
    HiddenFoldersSheetModel sheet(store(true), &l10n);
    sheet.setSettings(&settings);
    EXPECT_TRUE(sheet.rows().isEmpty());

    int redraws = 0;
    QObject::connect(&sheet, &HiddenFoldersSheetModel::rowsChanged, [&] { ++redraws; });
    // One draft can hold several patterns: it is split at the comma and each piece is trimmed.
    // Three sessions lie under build, but one is pinned, hence the count of 2.
    sheet.add("  build , tmp ");
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return redraws > 0; }));
    EXPECT_EQ(column(sheet.rows(), "pattern"), (std::vector<std::string>{"build", "tmp"}));
    EXPECT_EQ(column(sheet.rows(), "count"), (std::vector<std::string>{"2 hidden", "1 hidden"}))
        << "a pinned card in the folder is not counted";

    // A write from elsewhere shows too, with its flag.
    redraws = 0;
    defaults->set(std::string("tmp"), "hiddenFoldersNoAutoApprove");
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return redraws > 0; }));
    EXPECT_EQ(sheet.rows().at(1).toMap().value("noAutoApprove").toBool(), true);

    redraws = 0;
    sheet.remove("build");
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return redraws > 0; }));
    EXPECT_EQ(column(sheet.rows(), "pattern"), std::vector<std::string>{"tmp"});
    EXPECT_EQ(defaults->stringForKey("hiddenSessionCwdPatterns"), "tmp");

    // Patterns come from the settings, so the row is still there without a session store; its
    // count just falls to 0.
    HiddenFoldersSheetModel withoutStore(store(false), &l10n);
    withoutStore.setSettings(&settings);
    EXPECT_EQ(column(withoutStore.rows(), "count"), std::vector<std::string>{"0 hidden"});
}

TEST_F(HiddenFoldersModelFixture, addStaysOffForBlankDrafts) {
    HiddenFoldersSheetModel sheet(store(true), &l10n);
    sheet.setSettings(&settings);
    for (const char* blank : {"", "   ", " \t "}) EXPECT_FALSE(sheet.canAdd(blank)) << blank;
    EXPECT_TRUE(sheet.canAdd(" x "));
    sheet.add(" \t ");
    // Checks that the key is absent, which is stricter than finding an empty string in it.
    EXPECT_FALSE(defaults->stringForKey("hiddenSessionCwdPatterns").has_value()) << "nothing is written";
}

// The stored lists show as written, untidy pieces included, while the rows tidy them.
TEST_F(HiddenFoldersModelFixture, storedListsShowAsWrittenAndFollowWritesFromElsewhere) {
    // Before it gets any settings the sheet must answer with empty text.
    HiddenFoldersSheetModel sheet(store(false), &l10n);
    EXPECT_EQ(sheet.storedHidden(), "");
    sheet.setSettings(&settings);
    EXPECT_EQ(sheet.storedHidden(), "");
    EXPECT_EQ(sheet.storedExempt(), "");

    int redraws = 0;
    QObject::connect(&sheet, &HiddenFoldersSheetModel::rowsChanged, [&] { ++redraws; });
    defaults->set(std::string(",a,, b ,"), "hiddenSessionCwdPatterns");
    defaults->set(std::string("b"), "hiddenFoldersNoAutoApprove");
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return redraws > 0; }));
    EXPECT_EQ(sheet.storedHidden(), ",a,, b ,");
    EXPECT_EQ(sheet.storedExempt(), "b");
    EXPECT_EQ(column(sheet.rows(), "pattern"), (std::vector<std::string>{"a", "b"}));

    sheet.remove("a");
    // Waits for the text itself, since the redraw counter is already above zero from the earlier
    // writes. Removing a also drops the stray commas and spaces, leaving just "b".
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return sheet.storedHidden() == "b"; }));
    EXPECT_EQ(sheet.storedExempt(), "b") << "removing a leaves b's flag alone";
}

} // namespace
} // namespace torvel
