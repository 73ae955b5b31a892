/*
 * Checks the settings section where the user picks a command, tests it and reads how the last run
 * went. The model takes the listing and run results from a ShortcutRunCenter and keeps the choice
 * in a private settings file. Tests push events into the center or write the stored choice, then
 * read the picker, the status line and what the recording opener and announcer received. No
 * command is started here: outcomes are handed straight to the center.
 */
#include "Torvel/SettingsUI/Pages/ShortcutRunSectionModel.h"

#include "Support/RecordingAccessibilityAnnouncer.h"
#include "Support/RecordingOpener.h"
#include "Support/TemporaryFolder.h"
#include "Support/TemporarySettings.h"
#include "Torvel/AppIntents/NeedsYouShortcut.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/SettingsUI/UserSettings.h"

#include <gtest/gtest.h>

#include <QVariantMap>

#include <filesystem>
#include <sys/stat.h>

namespace torvel {
namespace {

class ShortcutRunSectionModelTest : public ::testing::Test {
protected:
    // The commands folder is only named here, not made, which lets a test see openFolder() create
    // it. The fixed time of day keeps the wording of status lines exact.
    ShortcutRunSectionModelTest() {
        ShortcutRunSectionModel::Services services;
        services.center = &center;
        services.opener = [this]() -> DesktopOpener& { return opener; };
        services.announcer = [this]() -> AccessibilityAnnouncer& { return announcer; };
        services.folder = folder.path() + "/config/torvel/commands";
        services.timeOfDay = [](const QDateTime&) { return QStringLiteral("14:05"); };
        model = std::make_unique<ShortcutRunSectionModel>(&l10n, services);
        model->setSettings(&settings);
    }

    // Flattens the picker's maps to tag and label pairs, so a whole list can be compared at once,
    // order included.
    std::vector<std::pair<QString, QString>> items() const {
        std::vector<std::pair<QString, QString>> listed;
        for (const QVariant& item : model->pickerItems()) {
            const QVariantMap map = item.toMap();
            listed.emplace_back(map.value("tag").toString(), map.value("label").toString());
        }
        return listed;
    }
    // Writes the stored choice directly, past the model, to set up states the picker could not
    // produce, such as a command that is no longer listed.
    void choose(const std::string& id, const std::string& name) {
        defaults->set(id, NeedsYouShortcut::identifierKey);
        defaults->set(name, NeedsYouShortcut::nameKey);
    }
    // A missing key and a stored empty string both read as "".
    std::string stored(std::string_view key) const { return defaults->stringForKey(key).value_or(""); }
    // Start and finish back to back; the flag tells the center whether this was the user's test or
    // an automatic run.
    void finish(ShortcutRunOutcome outcome, bool test) {
        center.runStarted(test);
        center.runFinished(outcome);
    }

    // The localiser starts from the language stored in the app's settings: a private file, so the
    // wording is English whatever another test or run left in the home.
    testing::TemporarySettings appSettings;
    testing::TemporaryFolder folder{"torvel-section"};
    std::shared_ptr<UserDefaults> defaults = UserDefaults::atFilePath(folder.path() + "/settings.json");
    UserSettings settings{defaults};
    L10n l10n{[] { return std::vector<std::string>{"en"}; }};
    ShortcutRunCenter center;
    testing::RecordingOpener opener;
    testing::RecordingAccessibilityAnnouncer announcer;
    // Declared last, so it goes away before the settings, center and recorders it refers to.
    std::unique_ptr<ShortcutRunSectionModel> model;
};

TEST_F(ShortcutRunSectionModelTest, thePickerLeadsWithChooseOrTheLostChoiceThenEachCommand) {
    using Items = std::vector<std::pair<QString, QString>>;
    EXPECT_EQ(items(), (Items{{"", "Choose…"}})) << "before the folder is listed";
    EXPECT_FALSE(model->testEnabled());

    center.setLibrary(std::vector<ShortcutEntry>{{"cmd2", "cmd2"}, {"notify", "notify"}});
    EXPECT_EQ(items(), (Items{{"", "Choose…"}, {"cmd2", "cmd2"}, {"notify", "notify"}}));
    EXPECT_EQ(model->pickerIndex(), 0);

    model->choose("notify");
    EXPECT_EQ(stored(NeedsYouShortcut::identifierKey), "notify");
    EXPECT_EQ(stored(NeedsYouShortcut::nameKey), "notify");
    // With a listed command chosen, the "Choose…" row is gone. That moves "notify" from index 2 to
    // index 1.
    EXPECT_EQ(items(), (Items{{"cmd2", "cmd2"}, {"notify", "notify"}}));
    EXPECT_EQ(model->pickerIndex(), 1);
    EXPECT_TRUE(model->testEnabled());
    EXPECT_EQ(model->testAccessibleName(), "Test \u2014 notify");

    model->choose("");
    EXPECT_EQ(stored(NeedsYouShortcut::identifierKey), "");
    EXPECT_EQ(stored(NeedsYouShortcut::nameKey), "notify") << "the placeholder keeps the name";

    choose("gone", "gone");
    // No listing at all, unlike an empty one. The stored name is still shown, marked as not found,
    // so the user can see what was chosen.
    center.setLibrary(std::nullopt);
    EXPECT_EQ(items(), (Items{{"gone", "gone (not found)"}}));
    EXPECT_TRUE(model->testEnabled()) << "a stored choice can still be tested";
}

TEST_F(ShortcutRunSectionModelTest, anEmptyFolderOffersToOpenItMadeForTheUserAlone) {
    EXPECT_FALSE(model->emptyLibrary()) << "not listed yet";
    // An empty list means the folder was read and held nothing; before any listing the model must
    // not claim that.
    center.setLibrary(std::vector<ShortcutEntry>());
    EXPECT_TRUE(model->emptyLibrary());
    model->openFolder();
    const std::string made = folder.path() + "/config/torvel/commands";
    struct stat info {};
    ASSERT_EQ(::stat(made.c_str(), &info), 0);
    // The mask keeps only the permission bits: the owner has full access and group and others
    // none. A folder that others could write to would be refused by the runner.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened.front().toLocalFile().toStdString(), made);
}

TEST_F(ShortcutRunSectionModelTest, aNewListingKeepsTheStoredNameInStep) {
    // The id matches an entry but the name differs, so the listing updates the stored name. Below,
    // the id is not listed and the old name must stay, as it is all that is left to show for the
    // lost choice.
    choose("notify", "old name");
    center.setLibrary(std::vector<ShortcutEntry>{{"notify", "new name"}});
    EXPECT_EQ(stored(NeedsYouShortcut::nameKey), "new name");
    choose("deleted", "kept");
    center.setLibrary(std::vector<ShortcutEntry>{{"other", "other"}});
    EXPECT_EQ(stored(NeedsYouShortcut::nameKey), "kept");
}

TEST_F(ShortcutRunSectionModelTest, theStatusLineSaysHowTheLastRunWentAndATestIsSpoken) {
    choose("notify", "notify");
    EXPECT_EQ(model->statusLine(), "");
    // An automatic run: it shows as running and blocks the test button, but its success leaves
    // neither a line nor speech.
    center.runStarted(false);
    EXPECT_EQ(model->statusLine(), "Running…");
    EXPECT_FALSE(model->testEnabled());
    center.runFinished(ShortcutRunOutcome::ran(0.4));
    EXPECT_EQ(model->statusLine(), "") << "a successful automatic run leaves no line";
    EXPECT_TRUE(announcer.spoken.empty()) << "automatic runs are never announced";

    struct Case {
        ShortcutRunOutcome outcome;
        std::string line;
        bool showsInFolder;
    };
    const std::vector<Case> cases{
        {ShortcutRunOutcome::ran(0.4), "Ran at 14:05.", false},
        {ShortcutRunOutcome::missing(), "This command is no longer in the commands folder. Choose another one.", false},
        {ShortcutRunOutcome::failed(), "The command stopped with an error at 14:05. Show it in its folder to check it.",
         true},
        {ShortcutRunOutcome::timedOut(),
         "The command didn't finish within a minute, so it was stopped. Does it wait for an answer?", false},
        {ShortcutRunOutcome::unavailable(),
         "The command can't run: it must be executable, in a folder only you can write to.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome.description());
        // Cleared for each case, so that exactly one announcement must come from this outcome and
        // must match the visible line.
        announcer.spoken.clear();
        finish(c.outcome, true);
        EXPECT_EQ(model->statusLine().toStdString(), c.line);
        EXPECT_EQ(model->showsInFolder(), c.showsInFolder);
        ASSERT_EQ(announcer.spoken.size(), 1u);
        EXPECT_EQ(announcer.spoken.front().first.toStdString(), c.line);
        EXPECT_EQ(announcer.spoken.front().second, AccessibilityAnnouncer::Priority::assertive);
    }
    // The path is the commands folder joined with the stored id, here "notify".
    model->showInFolder();
    ASSERT_EQ(opener.revealed.size(), 1u);
    EXPECT_EQ(opener.revealed.front().toStdString(), folder.path() + "/config/torvel/commands/notify");
}

} // namespace
} // namespace torvel
