/*
 * Tests the sample data behind the pill density preview. The first test reads the sample store and
 * checks that it stands apart from the process state and stays at rest; the second builds an
 * island over it and switches the density setting to see the width change.
 */
#include "Torvel/SettingsUI/Pickers/PillDensityFixture.h"

#include "Support/EventLoop.h"
#include "Support/TemporarySettings.h"
#include "Torvel/Panel/Island/NotchPanelModel.h"
#include "Torvel/Settings/SettingsManager.h"
#include "Torvel/Store/StoreCore.h"
#include "TorvelTests/Store/OwnedStore.h"

#include <gtest/gtest.h>

#include <QTimer>

namespace torvel {
namespace {

TEST(PillDensityFixture, theSampleStoreHoldsThreeSessionsAndSharesNothingWithTheApp) {
    AppState& face = PillDensityFixture::appState();
    EXPECT_EQ(&face, &PillDensityFixture::appState()) << "made once";
    StoreCore& sample = testing::plainSide(face);
    // Without this separation the sample sessions could mix with state shared across the process.
    EXPECT_FALSE(sample.sharesProcessState());
    EXPECT_EQ(sample.activeSessionId(), std::optional<std::string>("a-working-edit"));
    ASSERT_EQ(sample.sessionMap().size(), 3u);
    const SessionSnapshot& editing = sample.sessionMap().at("a-working-edit");
    EXPECT_EQ(editing.source, "claude");
    EXPECT_EQ(editing.sessionTitle, std::optional<std::string>("my-project"));
    EXPECT_EQ(editing.currentTool, std::optional<std::string>("Edit"));
    EXPECT_EQ(editing.toolDescription, std::optional<std::string>("src/auth.ts"));
    // The idle session has no tool, in contrast to the working one above.
    EXPECT_EQ(sample.sessionMap().at("c-idle").currentTool, std::nullopt);
    // Nothing of the store ticks once it is built.
    for (const QTimer* timer : PillDensityFixture::storeObject().findChildren<QTimer*>()) {
        EXPECT_FALSE(timer->isActive()) << timer->objectName().toStdString();
    }
}

// The island follows the density setting itself, and only its own width changes with it.
TEST(PillDensityFixture, theIslandOverTheSampleWidensWithTheDetailedDensity) {
    testing::TemporarySettings settings;
    SettingsManager::registerDefaults(*settings.defaults);
    const auto island = PillDensityFixture::island({true, 200, 1440});
    EXPECT_TRUE(island->showToolStatus());
    EXPECT_EQ(island->closedRow(), "wings");
    // Measured before the setting is changed, with the detailed density still on by default, as
    // the basis for the comparison below.
    const double detailed = island->islandWidth();
    settings.defaults->set(false, "showToolStatus");
    // The island takes up the setting through the event loop, so both steps are waited for. The
    // width has its own wait because it need not shrink in the same pass as the flag.
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return !island->showToolStatus(); }));
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return island->islandWidth() < detailed; }))
        << detailed << " stays " << island->islandWidth();
}

} // namespace
} // namespace torvel
