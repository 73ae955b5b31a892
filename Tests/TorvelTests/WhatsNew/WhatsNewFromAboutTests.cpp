/*
 * Covers opening What's New from the About page, in two halves. The first drives the window
 * controller with recording callbacks: it asks for the release notes, and once they are loaded it
 * settles the version and shows the entry. The second builds the page model with stubbed services
 * and checks the row's title and what opening it hands on. An entry passes from the catalog
 * through the page to the open callback.
 */
#include "Torvel/L10n/L10n.h"
#include "Torvel/SettingsUI/Pages/AboutPageModel.h"
#include "Torvel/WhatsNew/WhatsNewWindowController.h"
#include "TorvelCore/WhatsNew/WhatsNewCatalog.h"
#include "TorvelCore/WhatsNew/WhatsNewLaunch.h"
#include "TorvelCore/WhatsNew/WhatsNewMarkerStore.h"

#include "Support/TemporarySettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace torvel {
namespace {

// A window that records what it was asked to show and holds its notes load until released.
struct RecordingWindow {
    // Setting this to false stands for a run that has no window to show.
    bool showable = true;
    std::function<void()> pendingLoad;
    std::vector<WhatsNewEntry> shown;
    std::vector<std::optional<std::string>> settledWhenShown;

    // The callbacks capture this, so the RecordingWindow must outlive the controller made from it.
    // Show reads the settled version at the moment it is called, because reading it afterwards
    // could not tell whether settling came before or after.
    WhatsNewWindowController controller(std::shared_ptr<UserDefaults> defaults) {
        WhatsNewWindowController window;
        window.canShow = [this] { return showable; };
        window.loadReleaseNotes = [this](std::function<void()> loaded) { pendingLoad = std::move(loaded); };
        window.show = [this, defaults](const WhatsNewEntry& entry) {
            shown.push_back(entry);
            settledWhenShown.push_back(WhatsNewMarkerStore(defaults).settledVersion());
        };
        return window;
    }
};

// The settings start with an older settled version, 0.0.9, and a pending reshow, so both changes
// can be seen. Until the load is released, the version must still be 0.0.9 and nothing shown.
TEST(WhatsNewFromAbout, opensTheEntryOnceTheNotesAreInWithTheVersionSeenAndTheReshowSpent) {
    testing::TemporarySettings settings;
    settings.defaults->set(true, WhatsNewLaunch::reshowKey);
    WhatsNewMarkerStore(settings.defaults).settle("0.0.9");
    const WhatsNewEntry entry{"0.1", {}, false, false, false};
    RecordingWindow window;
    const WhatsNewWindowController controller = window.controller(settings.defaults);

    controller.openFromAbout(entry, "0.1.0", settings.defaults);
    ASSERT_TRUE(window.pendingLoad) << "the notes are loaded first";
    EXPECT_TRUE(window.shown.empty());
    EXPECT_EQ(WhatsNewMarkerStore(settings.defaults).settledVersion(), "0.0.9");

    // Running the held callback plays the part of the notes arriving; the rest happens inside this
    // call.
    window.pendingLoad();
    ASSERT_EQ(window.shown.size(), 1u);
    EXPECT_EQ(window.shown[0], entry);
    EXPECT_EQ(window.settledWhenShown[0], "0.1.0") << "seen before the window shows";
    EXPECT_FALSE(settings.defaults->objectForKey(WhatsNewLaunch::reshowKey));
    EXPECT_FALSE(settings.stored().contains(std::string(WhatsNewLaunch::reshowKey)));

    // Without a window to show, nothing is marked seen.
    testing::TemporarySettings headless;
    RecordingWindow none;
    none.showable = false;
    // The notes are not even asked for, so there is no callback left that could settle the version
    // later.
    none.controller(headless.defaults).openFromAbout(entry, "0.1.0", headless.defaults);
    EXPECT_FALSE(none.pendingLoad);
    EXPECT_EQ(WhatsNewMarkerStore(headless.defaults).settledVersion(), std::nullopt);
}

// The page itself decides nothing about versions: it gets an optional entry, and the catalog picks
// that entry from the running version, here 0.1.0 for the 0.1 family.
TEST(WhatsNewFromAbout, theAboutPageOffersTheRowOnlyForAnEntryOfTheRunningFamily) {
    // The title is compared with English wording, so the shared language is fixed first.
    L10n::shared().setLanguage("en");
    std::vector<WhatsNewEntry> opened;
    const auto page = [&](std::optional<WhatsNewEntry> entry) {
        AboutPageModel::Services services;
        services.l10n = &L10n::shared();
        services.whatsNew = std::move(entry);
        services.openWhatsNew = [&](const WhatsNewEntry& chosen) { opened.push_back(chosen); };
        return std::make_unique<AboutPageModel>(std::move(services));
    };

    const std::optional<WhatsNewEntry> shipped = WhatsNewCatalog::shipped().entryForAbout("0.1.0");
    ASSERT_TRUE(shipped);
    const auto about = page(shipped);
    EXPECT_EQ(about->whatsNewTitle(), QStringLiteral("What's new in 0.1"));
    about->openWhatsNew();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], *shipped);

    // Without an entry the title is empty and opening does nothing, so the count stays at the 1
    // left by the first page.
    const auto without = page(std::nullopt);
    EXPECT_TRUE(without->whatsNewTitle().isEmpty());
    without->openWhatsNew();
    EXPECT_EQ(opened.size(), 1u);
}

} // namespace
} // namespace torvel
