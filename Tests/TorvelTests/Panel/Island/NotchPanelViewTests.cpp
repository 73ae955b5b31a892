/*
 * Loads the island's root view in a window over a test store and checks what is laid out, drawn,
 * clicked and announced. A test fills the store, host() builds the model and the view on first
 * use, and settle() runs the event loop until the island's motions have landed, after which widths
 * and grabbed images can be compared. The model runs on its production parts and thus in real
 * time, so results that may come late are awaited as a condition with a time limit. Tooltips,
 * language, usage details and the decoration clock are shared by the process, so their state can
 * reach from one test into the next.
 */
#include "TorvelTests/Chrome/ChromeViewHost.h"
#include "Torvel/Store/Popovers/Popovers.h"
#include "TorvelTests/Panel/Island/FakeHoverParts.h"
#include "TorvelTests/Panel/Island/IslandViewHost.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include "Support/EventLoop.h"
#include "Torvel/Chrome/BarDecoration/BarDecorationClock.h"
#include "Torvel/Creatures/MascotAnimationGate.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/List/SessionListController.h"
#include "Torvel/Panel/Island/NotchPanelModel.h"
#include "Torvel/Settings/SettingsManager.h"
#include "Torvel/Usage/UsageState.h"
#include "Torvel/UsagePanel/UsageDetailsCenter.h"
#include "Torvel/UsagePanel/UsageInteractionCoordinator.h"
#include "TorvelCore/Creatures/Casting/CreatureCast.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <QAccessible>
#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QQuickItem>
#include <QScreen>

#include "Torvel/Chrome/Tooltips/PanelTooltipCenter.h"
#include "Torvel/Store/AppState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace torvel {
namespace {

using namespace torvel::testing;

// The root view on a 1440-point screen without a notch: a 200-point gap, a 32-point band.
class NotchPanelViewTest : public ChromeViewTest {
protected:
    void SetUp() override {
        ChromeViewTest::SetUp();
        // Without registered defaults the first reads would find no value, and texts such as
        // "Enable sound" depend on the sound setting starting out off.
        SettingsManager::registerDefaults(*fixture.environment.settings);
        // The store reads no folder of this computer; the tests hand it its meters.
        store.usage().liveConfigDirs = [] { return std::vector<std::string>{}; };
        store.usage().codexSignals = [](TimePoint) { return std::vector<AccountUsageReader::DirSignals>{}; };
        store.usage().claudeTrafficMachineOverride = ClaudeTrafficGate::MachineLayers{};
    }
    // The language belongs to the process, not to the fixture. Left at "de" by the language test,
    // it would make later tests find German where they compare English texts.
    void TearDown() override { L10n::shared().setLanguage("en"); }

    // Builds the model and the view once and hands out the same view afterwards. notchHeight is
    // read at that moment, so a test that changes it must first reset the view and the model.
    ViewHost& host() {
        if (!view) {
            const NotchPanelViewParameters inputs = islandInputs(store, notchHeight);
            NotchPanelModel::Parts parts = NotchPanelModel::productionParts(nullptr, nullptr);
            parts.motion = &motion;
            // The picker's way to the Usage settings is heard here; no turn-on runs in these tests.
            parts.usageTurnOn = UsageTurnOn::Host{{}, {}, [this] { ++usageSettingsOpened; }};
            model = std::make_unique<NotchPanelModel>(inputs, std::move(parts));
            // 620 points is the widest an open panel gets, so the island fits into the window at
            // any width it morphs through.
            view = islandView(store, *model, QSize(620, 300), notchHeight);
        }
        return *view;
    }

    // Adds the session and refreshes at once, so the card is part of the derived state on return.
    // Tests that need the refresh still owed call fixture.addCard themselves.
    void card(const std::string& id, AgentActivity status) {
        fixture.addCard(id).status = status;
        store.refreshDerivedState(fixture.now);
    }

    // Whether the island's own motions have landed: its width morph, its curtain and the open
    // sheet's fade stand where the model puts them.
    bool islandAtRest() {
        QQuickItem* island = host().item("island");
        QQuickItem* sheet = host().item("panelGradient");
        // An animation may end a rounding error away from its goal, so positions count as reached
        // within a millionth of a point.
        const auto at = [](double value, double goal) { return std::abs(value - goal) < 1e-6; };
        // A missing item counts as not at rest, so a view that failed to load ends in a failed
        // wait instead of a null access.
        return island && sheet && at(island->width(), model->islandWidth()) &&
               at(island->y(), model->property("curtainOffset").toDouble()) &&
               at(island->opacity(), model->property("curtainOpacity").toDouble()) &&
               at(sheet->opacity(), model->property("expanded").toBool() ? 1 : 0);
    }

    // Waits out the fades, and the width morph until the island is `width` wide.
    void settle(std::optional<double> width = std::nullopt) {
        // The model's goals change late too, such as the narrowing 0.2 s after the glow. A check
        // made at once could pass on the old goal, so the loop first runs for 0.3 s.
        runEventLoopFor(0.3);
        EXPECT_TRUE(runEventLoopUntil([&] { return islandAtRest(); }, 10)) << "the island's motions never landed";
        // Being at rest shows just that the view agrees with the model. A given width also checks
        // that the model has arrived at the expected value, for instance 580 for the open panel.
        if (width) {
            EXPECT_TRUE(runEventLoopUntil([&] { return std::abs(host().item("island")->width() - *width) < 1e-6; }, 10))
                << host().item("island")->width();
        }
    }

    // Takes the point in the item's own coordinates and looks it up by scene position, reading the
    // image as one pixel per point.
    QColor pixel(const QImage& image, QQuickItem* item, QPointF at) const {
        return image.pixelColor(item->mapToScene(at).toPoint());
    }

    // Two accounts read a minute ago, both selected, and one selected account without data. The
    // store's own reading has landed first, so opening the island reads nothing over them.
    void readUsage(std::int64_t annFiveHourUsed = 30) {
        store.usage().refreshClaudeUsageIfStale();
        ASSERT_TRUE(runEventLoopUntil([&] {
            return !store.usage().refreshSchedule().scanInFlight() &&
                   !store.usage().refreshSchedule().limitsRefreshInFlight() && !store.usage().usageAskInFlight();
        }));
        const auto read = [&](const std::string& email, std::int64_t fiveHour, std::int64_t week) {
            AccountMeter meter;
            // The key must be built just as accountID() builds it, or the selection below would
            // name accounts that none of the meters belong to.
            meter.accountKey = "uuid-" + email;
            meter.email = email;
            // The usage area reads the wall clock, not the store's.
            const TimePoint wall = WallClock::now();
            // The window lengths are in minutes: 300 is five hours and 10080 is seven days. Both
            // resets lie in the future, so neither window has run out while the test looks at it.
            meter.windows = RateWindows{RateWindow{fiveHour, wall + std::chrono::hours(2), 300},
                                        RateWindow{week, wall + std::chrono::hours(49), 10080}};
            meter.fetchedAt = wall - std::chrono::minutes(1);
            return meter;
        };
        store.usage().setAccountMeters({read("ann@x.io", annFiveHourUsed, 85), read("bo@x.io", 60, 10)});
        // The third id has no meter on purpose; the account without data is counted in a line of
        // its own and gets no footer entry.
        store.usage().updateUsageSelection(UsageSelection::make(true, {accountID("ann@x.io"), accountID("bo@x.io"),
                                                                      accountID("gone@x.io")}, std::nullopt));
    }

    struct ControlTooltip {
        const char* control;
        const char* tooltip;
    };
    // Each control shows its own text, anchored to itself, while the pointer rests on it; the
    // bubble goes once the pointer leaves the panel.
    void expectTooltipsWhereThePointerRests(const std::vector<ControlTooltip>& controls) {
        PanelTooltipCenter& tooltips = PanelTooltipCenter::shared();
        for (const ControlTooltip& control : controls) {
            QQuickItem* item = host().item(control.control);
            ASSERT_TRUE(item) << control.control;
            host().hover(item);
            // The bubble comes after a delay, and the one of the previous control may still be up,
            // so the wait is for this control's own text and not for just any bubble.
            EXPECT_TRUE(runEventLoopUntil([&] { return tooltips.current() && tooltips.current()->text == control.tooltip; }, 10))
                << control.control << " shows " << (tooltips.current() ? tooltips.current()->text : "nothing");
            // Mapping to no item gives scene coordinates, the same space the bubble's anchor is
            // kept in.
            const QRectF frame = item->mapRectToItem(nullptr, QRectF(0, 0, item->width(), item->height()));
            if (tooltips.current()) {
                const QRectF anchor = tooltips.current()->anchor;
                // Adds up how far the top left and the bottom right corners are apart. A frame of
                // the right size in the wrong place fails, and so does one in the right place with
                // another size.
                EXPECT_LT((anchor.topLeft() - frame.topLeft()).manhattanLength() + (anchor.bottomRight() - frame.bottomRight()).manhattanLength(), 1e-3)
                    << control.control << " anchors its own bubble";
            }
        }
        host().unhover();
        EXPECT_TRUE(runEventLoopUntil([&] { return !tooltips.current().has_value(); }, 10));
    }

    // Gives the same opaque id the views put into their item names, such as "usage-account-"
    // followed by the id, so tests can find an account's row from its address.
    static std::string accountID(const std::string& email) {
        return UsageSelectionStore::opaqueID(MeterProvider::claude, "uuid-" + email);
    }

    void askForApproval() {
        // The request goes straight into the queue, which tells nobody, so the change signal is
        // emitted by hand. It is queued before the surface opens because an approval surface
        // without a request for its session draws no card.
        store.permissionQueue().push_back(PermissionRequest{
            AppStateTestStore::event("PermissionRequest", {{"session_id", "s1"}, {"tool_name", "Bash"}}),
            fixture.slot("p1"), "p1", false, false, std::nullopt});
        Q_EMIT store.permissionQueueChanged();
        store.setSurface(IslandSurface::approvalCard("s1"));
    }

    AppStateTestStore fixture;
    AppState& store = fixture.appState();
    bool reduced = false;
    MotionPreference motion{[this] { return MotionPreferenceRule::Sources{reduced ? "1" : "0", {}, {}, {}}; }};
    std::unique_ptr<NotchPanelModel> model;
    // Declared after the model and so destroyed before it; the view's bindings read the model for
    // as long as the view exists.
    std::unique_ptr<ViewHost> view;
    int usageSettingsOpened = 0;
    // A band of 32 gives wings of 36 points each, hence the 2 * 36 in the widths below.
    double notchHeight = 32;
};

// Passes a missing item on as null, so the caller's assertion on the result covers both the item
// and its accessible element.
QAccessibleInterface* element(QQuickItem* item) { return item ? QAccessible::queryAccessibleInterface(item) : nullptr; }

// Several rows may hold an item of the same name, such as a drawer per account. This returns the
// first one that is visible, or null when all of them are hidden; a hidden parent hides its
// children too.
QQuickItem* visibleUnder(QQuickItem* under, const QString& name) {
    std::vector<QQuickItem*> found;
    collectItems(under, name, found);
    for (QQuickItem* item : found) {
        if (item->isVisible()) return item;
    }
    return nullptr;
}

TEST_F(NotchPanelViewTest, theIdleIslandWidensUnderThePointerAndShowsWhyItIsIdle) {
    QQuickItem* island = host().item("island");
    ASSERT_TRUE(island);
    settle();
    // The gap of 200 and two wings of 36 make 272. An idle island gets neither the 8 points nor
    // the tool status room that a closed island with sessions has.
    EXPECT_DOUBLE_EQ(island->width(), 200 + 2 * 36);
    EXPECT_FALSE(host().item("idleReasonWord")->isVisible());
    const QImage closed = host().grab(QStringLiteral("NotchPanelView-idle"));
    EXPECT_TRUE(near(pixel(closed, island, QPointF(island->width() / 2, 16)), Qt::black)) << "closed fill black";

    // The gate is told of the pointer directly, so widening does not depend on where the real
    // pointer is. The reason word needs 176 more points, 448 in all.
    model->gate()->hoverMoved(4);
    settle(272 + 176);
    EXPECT_EQ(textOf(host().item("idleReasonWord")), QStringLiteral("Nothing running"));
    EXPECT_TRUE(host().item("idleReasonWord")->isVisible());
    host().grab(QStringLiteral("NotchPanelView-idle-hovered"));

    // The sound button really writes the setting every view reads.
    host().click(host().item("idleSoundButton"));
    // The sound starts switched off, so one click turns it on, and the icon changes because the
    // view reads the setting back.
    EXPECT_TRUE(fixture.environment.settings->boolForKey("soundEnabled"));
    EXPECT_EQ(host().item("idleSoundButton")->property("icon").toString(), QStringLiteral("speaker.wave.2"));
}

TEST_F(NotchPanelViewTest, aWorkingSessionShowsItsWingsAndTheToolStatusBetweenThem) {
    card("s1", AgentActivity::working);
    store.sessions().at("s1").currentTool = "Bash";
    store.refreshDerivedState(fixture.now);
    QQuickItem* island = host().item("island");
    settle();
    // 72 for the wings, 8 more for an island with sessions, and 57.6 for the tool status, which is
    // 4 percent of the 1440-point screen: 337.6 in all.
    EXPECT_DOUBLE_EQ(island->width(), 200 + 72 + 8 + 0.04 * 1440);
    EXPECT_EQ(textOf(host().item("sessionCount")), QStringLiteral("1"));
    QQuickItem* mascot = host().item("wingMascot");
    ASSERT_NE(mascot, nullptr);
    EXPECT_EQ(mascot->property("status").toString(), QStringLiteral("running"));
    EXPECT_EQ(mascot->property("sessionKey").toString(), QStringLiteral("s1")) << "the displayed session's creature";
    EXPECT_TRUE(host().item("typingCaret")->isVisible());
    EXPECT_TRUE(host().item("compactToolStatus")->isVisible());
    EXPECT_EQ(textOf(host().item("toolStatusTool")), QStringLiteral("Bash"));
    // A working session asks nothing of the user, so the glow must stay dark even though the wings
    // are busy.
    EXPECT_FALSE(host().item("needsYouGlow")->isVisible());
    const QImage image = host().grab(QStringLiteral("NotchPanelView-working"));
    EXPECT_TRUE(near(pixel(image, island, QPointF(island->width() / 2, 2)), Qt::black));
}

// The closed island's creature at its desk: both rows of keys show on their own rows of pixels,
// and the light under the desk keeps inside the island's rounded bottom corner.
TEST_F(NotchPanelViewTest, theClosedIslandsCreatureShowsItsWholeDeskAndItsLightKeepsInsideTheCorner) {
    card("s1", AgentActivity::working);
    // The band of a screen without a notch under a 24-point menu bar, and a taller one.
    for (const double band : {25.0, 32.0}) {
        SCOPED_TRACE(band);
        // The view goes first because its bindings use the model. With both gone, the next host()
        // call builds them again with the new band.
        view.reset();
        model.reset();
        notchHeight = band;
        QQuickItem* island = host().item("island");
        settle();
        QQuickItem* mascot = host().item("wingMascot");
        ASSERT_NE(mascot, nullptr);

        // The key colour comes from the species the mascot actually shows, so the search works for
        // whichever creature the session was given.
        const SpeciesSpec* species =
            CreatureCast::registrySpecies(mascot->property("occupant").toMap().value("speciesID").toString().toStdString());
        ASSERT_NE(species, nullptr);
        const CreatureRGB& key = species->palette.kbKey;
        const QColor keyColour = QColor::fromRgbF(key.r, key.g, key.b);
        // A lit key is nine parts white and one part key colour: a channel of 0.5 becomes 0.95.
        const QColor litColour = QColor::fromRgbF(0.9 + 0.1 * key.r, 0.9 + 0.1 * key.g, 0.9 + 0.1 * key.b);
        // The creature stands over much of the first row: any key that shows, lit or not, counts.
        const auto rowsOfKeys = [&](const QImage& image) {
            // The search stays within the mascot's own rectangle, widened to whole pixels, so
            // nothing else on the island can be taken for a key.
            const QRect seat = mascot->mapRectToScene(QRectF(0, 0, mascot->width(), mascot->height())).toAlignedRect();
            std::vector<int> rows;
            for (int y = seat.top(); y <= seat.bottom(); ++y) {
                bool keys = false;
                for (int x = seat.left(); x <= seat.right(); ++x) {
                    keys = keys || near(image.pixelColor(x, y), keyColour, 1) || near(image.pixelColor(x, y), litColour, 2);
                }
                if (keys) rows.push_back(y);
            }
            return rows;
        };
        // The desk comes in with the island's fades, however long a busy machine takes to draw them.
        QImage image;
        std::vector<int> keyRows;
        // Grabs a new image on each try, because the desk may still be fading in. The outer image
        // and rows keep the last try, which the checks below then use.
        runEventLoopUntil([&] {
            image = host().grab(QStringLiteral("NotchPanelView-working-desk-%1").arg(band));
            keyRows = rowsOfKeys(image);
            return keyRows.size() == 2;
        }, 10);
        ASSERT_EQ(keyRows.size(), 2u) << "two rows of keys";
        // Rows such as 20 and 22 leave one pixel row between them; 20 and 21 would be one thick
        // bar and not two rows of keys.
        EXPECT_GE(keyRows[1] - keyRows[0], 2) << "a row of the desk between them";

        // Along the rounded corner's edge (radius 12) the island shows only its black against what
        // lies around it, never the light: nothing there is brighter than the background.
        const QPointF corner = island->mapToScene(QPointF(0, island->height()));
        // Sampled 3 pixels to the left of the island and 2 above its bottom edge, where the window
        // shows what lies around the island.
        const QColor background = image.pixelColor(corner.toPoint() + QPoint(-3, -2));
        int spilled = 0;
        for (int dy = 1; dy <= 12; ++dy) {
            for (int dx = 0; dx < 12; ++dx) {
                const QPointF at(corner.x() + dx + 0.5, corner.y() - dy + 0.5);
                // The arc's centre is 12 in and 12 up from the corner. The pixel nearest the
                // corner is about 16.3 away and is checked; the one nearest the centre is 0.7 away
                // and is skipped. Stopping at 11 and not 12 takes in the edge itself.
                if (std::hypot(at.x() - (corner.x() + 12), at.y() - (corner.y() - 12)) < 11) continue;
                // Counts pixels brighter than the background by more than 1. The island's black is
                // darker and passes, so what is left to be counted is light.
                spilled += image.pixelColor(at.toPoint()).red() > background.red() + 1;
            }
        }
        EXPECT_EQ(spilled, 0) << "pixels of the light outside the island's rounded corner";
    }
}

TEST_F(NotchPanelViewTest, aNeedsYouSessionShowsThePillTextAndTheGlowOnlyWhileClosed) {
    card("s1", AgentActivity::needsInput);
    QQuickItem* island = host().item("island");
    settle();
    const QString pill = textOf(host().item("pillText"));
    EXPECT_FALSE(pill.isEmpty());
    const auto box = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    // The caret belongs to a working session. With none shown, the text moves up to the mascot, 6
    // points to its right.
    EXPECT_DOUBLE_EQ(box(host().item("pillText")).left(), box(host().item("wingMascot")).right() + 6)
        << "beside the mascot, where no caret shows";
    QQuickItem* glow = host().item("needsYouGlow");
    ASSERT_TRUE(glow->isVisible());
    const QImage image = host().grab(QStringLiteral("NotchPanelView-needs-you"));
    // Sampled in the middle of the glow, one point below its top. The wide tolerance of 40 allows
    // for blending with what is behind it.
    const QColor lit = pixel(image, glow, QPointF(glow->width() / 2, 1));
    EXPECT_TRUE(near(lit, QColor(0xFF, 0xB0, 0x42), 40)) << describe(lit);
    // 337.6 is the width of a working island without a pill, so anything above it is the room
    // given to the text.
    EXPECT_GT(island->width(), 200 + 72 + 8 + 0.04 * 1440) << "room for the pill text";

    store.setSurface(IslandSurface::sessionList());
    // The glow fades out; a loaded machine may take longer than one settle to run the fade.
    EXPECT_TRUE(runEventLoopUntil([&] { return !glow->isVisible(); }, 10));
    // And comes back when the list folds.
    store.setSurface(IslandSurface::collapsed());
    // Visible alone would already hold at the start of the fade, so the wait also asks for full
    // opacity.
    EXPECT_TRUE(runEventLoopUntil([&] { return glow->isVisible() && glow->opacity() == 1; }, 10));
}

// Every icon control of the open island's header shows its name after the pointer rests on it, in
// the panel's one bubble, and the bubble goes when the pointer leaves.
TEST_F(NotchPanelViewTest, theHeaderControlsShowTheirTooltipsWhereThePointerRests) {
    card("s1", AgentActivity::working);
    host();
    store.setSurface(IslandSurface::sessionList());
    // The controls move along with the width, and each bubble's anchor is compared with the
    // control's frame, so the morph has to be over before the first hover.
    settle(580);
    expectTooltipsWhereThePointerRests({
        {"focusSeat", "Focus: show only the Working and Priority tabs. Nothing is dismissed."},
        {"tipsButton", "Tips"},
        {"openSoundButton", "Enable sound"},
        {"openSettingsButton", "Settings"},
        {"openQuitButton", "Quit"},
    });
}

// The idle bar's reason word and its buttons, once the pointer has brought them out.
TEST_F(NotchPanelViewTest, theIdleBarsWordAndButtonsShowTheirTooltipsWhereThePointerRests) {
    // A real hover is used here and not the gate, since the pointer then goes on from control to
    // control and the bar has to stay wide under it.
    host().hover(host().item("island"));
    settle(272 + 176);
    ASSERT_TRUE(host().item("idleReasonWord")->isVisible());
    expectTooltipsWhereThePointerRests({
        {"idleReasonWord", "Skerrow is watching. Nothing is running right now."},
        {"idleSoundButton", "Enable sound"},
        {"idleSettingsButton", "Settings"},
        {"idleQuitButton", "Quit"},
    });
}

// A message handler is a plain function pointer and its lambda can capture nothing, so the count
// lives outside the test and is set to zero before use.
int bindingLoops = 0;

// A hook event leaves the store's refresh owed to the end of its turn. A change of the island's own
// (the pointer here) that redraws the views meanwhile must not run that refresh inside a binding.
TEST_F(NotchPanelViewTest, theIslandsOwnChangeWhileTheStoreOwesARefreshRedrawsWithoutABindingLoop) {
    host();
    settle();
    bindingLoops = 0;
    // While this handler is in place messages are counted or dropped, not printed. The earlier one
    // goes back in before the checks, so later output appears as usual.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (text.contains(QLatin1String("Binding loop"))) ++bindingLoops;
    });
    // card() would refresh at once, so the session is added by hand and the refresh is left owed.
    // The two pointer reports that follow then redraw the view while the debt stands.
    fixture.addCard("s1").status = AgentActivity::needsInput;
    store.deferDerivedRefresh();
    model->gate()->hoverMoved(4);
    model->gate()->hoverEnded();
    settle();
    qInstallMessageHandler(previous);
    EXPECT_EQ(bindingLoops, 0);
    QQuickItem* glow = host().item("needsYouGlow");
    // Shows that the owed refresh did run in the end: the glow depends on the new session's
    // needs-you status.
    EXPECT_TRUE(runEventLoopUntil([&] { return glow->isVisible() && glow->opacity() == 1; }, 10));
}

// A view's report (here the ask's height) redraws the island while a hook event still owes the
// store's refresh. The bindings that then read the store run that refresh; its news reach the
// island after the read, not inside the binding that read it.
TEST_F(NotchPanelViewTest, aViewsReportWhileTheStoreOwesARefreshRedrawsWithoutABindingLoop) {
    card("s1", AgentActivity::needsInput);
    store.setSurface(IslandSurface::approvalCard("s1"));
    host();
    settle();
    // The second session is added without a refresh, so the height report below meets a store
    // whose derived state is still out of date.
    fixture.addCard("s2").status = AgentActivity::working;
    store.deferDerivedRefresh();
    // 180 differs from the full height a new surface starts with, so the report is taken over and
    // really redraws the island.
    model->reportBriefHeight(180, 1);
    settle();
    // The count reaches 2 when s2 is part of the derived state, so the owed refresh has been
    // carried out by now.
    EXPECT_EQ(store.activeSessionCount(), 2);
}

TEST_F(NotchPanelViewTest, theOpenPanelIsTheGradientSheetWithTheSurfacesSlot) {
    card("s1", AgentActivity::working);
    host();
    store.setSurface(IslandSurface::sessionList());
    settle(580);
    QQuickItem* island = host().item("island");
    QQuickItem* list = host().item("surfaceSessionList");
    ASSERT_TRUE(list);
    EXPECT_TRUE(host().item("openSoundButton")->isVisible());
    // The switch writes the tab selection as a setting and shows itself checked from it, so both
    // sides are looked at.
    host().click(host().item("focusSwitch"));
    EXPECT_EQ(fixture.environment.settings->stringForKey("panelTabSelection"), std::optional<std::string>("working,priority"));
    EXPECT_TRUE(host().item("focusSwitch")->property("checked").toBool());
    EXPECT_FALSE(host().item("sessionCount")->isVisible());
    const QImage image = host().grab(QStringLiteral("NotchPanelView-open"));
    // Three points above the bottom edge the sheet's lower colour shows, clear of the list's
    // content; the closed island would be plain black here.
    const QColor ground = pixel(image, island, QPointF(island->width() / 2, island->height() - 3));
    EXPECT_TRUE(near(ground, QColor(0x0E, 0x10, 0x13), 6)) << describe(ground) << " at " << island->height();

    // An approval surface whose session holds no request draws no card.
    store.setSurface(IslandSurface::approvalCard("s1"));
    // With no request in the queue the surface is open but empty, so the slot must be missing
    // altogether and not just hidden.
    settle();
    EXPECT_EQ(host().item("surfaceApprovalCard"), nullptr);
    store.permissionQueue().push_back(PermissionRequest{
        AppStateTestStore::event("PermissionRequest", {{"session_id", "other"}}), fixture.slot("o1"), "o1", false,
        false, std::nullopt});
    Q_EMIT store.permissionQueueChanged();
    settle();
    EXPECT_EQ(host().item("surfaceApprovalCard"), nullptr) << "another session's request is not drawn on this card";

    // The surface's own request, behind the other session's head, is the one its card draws.
    store.permissionQueue().push_back(PermissionRequest{
        AppStateTestStore::event("PermissionRequest", {{"session_id", "s1"}}), fixture.slot("p1"), "p1", false,
        false, std::nullopt});
    Q_EMIT store.permissionQueueChanged();
    settle();
    QQuickItem* slot = host().item("surfaceApprovalCard");
    ASSERT_TRUE(slot);
    QQuickItem* approval = host().item("approvalCard");
    ASSERT_TRUE(approval);
    // The queue's first request is o1 of the other session. Reading the prompt id from the card's
    // model shows that the card looks for its own session and does not take the head.
    EXPECT_EQ(approval->property("model").value<QObject*>()->property("promptId").toString(), QStringLiteral("p1"));
    EXPECT_EQ(textOf(host().item("approvalHeader")), QStringLiteral("NEEDS YOU"));
    EXPECT_GT(slot->height(), 0);
    host().grab(QStringLiteral("NotchPanelView-approval"));
}

TEST_F(NotchPanelViewTest, aLanguageChangeRewordsTheRootViewAndTheChromeAtOnce) {
    host();
    model->gate()->hoverMoved(4);
    settle();
    // A second view outside the island, with fixed counts of its own, shows that the language
    // reaches every kind of view and not just those bound to the island's model.
    ViewHost chrome(QStringLiteral("Chrome/Tabs/TabResidueLine.qml"), {{"groups", 2}, {"cards", 3}}, QSize(300, 30));
    const QString englishChrome = chrome.root()->property("sentence").toString();
    ASSERT_EQ(textOf(host().item("idleReasonWord")), QStringLiteral("Nothing running"));

    L10n::shared().setLanguage("de");
    // Read straight after the switch, with no turn of the event loop between, so the texts have to
    // change within the call itself.
    EXPECT_EQ(textOf(host().item("idleReasonWord")), QString::fromStdString(L10n::text("idle_nothing_running", "de")));
    // Were the German entry missing, the lookup might fall back to English and the check above
    // would still pass; this one would not.
    EXPECT_NE(textOf(host().item("idleReasonWord")), QStringLiteral("Nothing running"));
    EXPECT_NE(chrome.root()->property("sentence").toString(), englishChrome);
}

TEST_F(NotchPanelViewTest, theOpenIslandShowsTheMainAccountsMetersAndTheAccountTrayUnderAnAskCard) {
    card("s1", AgentActivity::needsInput);
    readUsage();
    host();
    store.setSurface(IslandSurface::sessionList());
    settle(580);
    QQuickItem* header = host().item("usagePanelHeader");
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->isVisible());
    // Half of 580 less 6 leaves 284 points for the left wing's header.
    EXPECT_LE(header->width(), 580 / 2 - 6) << "within the header budget";
    QQuickItem* meters = host().item("usage-header-meters");
    ASSERT_TRUE(meters);
    EXPECT_TRUE(meters->isVisible());
    const std::vector<QQuickItem*> bars = host().items("usageHeaderBar");
    ASSERT_EQ(bars.size(), 2u);
    // The model decides whether bars fit and how wide they are. The view has to use exactly that
    // width, or the fit would be worked out for a row that is not drawn.
    const QVariantMap fit = model->usageHeaderFit();
    EXPECT_EQ(fit.value("kind").toString(), QStringLiteral("bars"));
    EXPECT_EQ(bars[0]->width(), fit.value("width").toDouble());
    EXPECT_EQ(bars[0]->height(), 4);
    // The meters' focus ring stands 3 points beyond them, whole inside the wing that clips them.
    QQuickItem* ring = host().item("usageHeaderMetersFocusRing");
    QQuickItem* wing = host().item("compactLeftWing");
    // Both frames are mapped into the wing that clips them, so they can be compared with each
    // other and with the wing's bounds.
    ASSERT_TRUE(ring && wing);
    const QRectF ringFrame = ring->mapRectToItem(wing, QRectF(0, 0, ring->width(), ring->height()));
    const QRectF meterFrame = meters->mapRectToItem(wing, QRectF(0, 0, meters->width(), meters->height()));
    EXPECT_EQ(ringFrame, meterFrame.adjusted(-3, -3, 3, 3));
    EXPECT_TRUE(QRectF(0, 0, wing->width(), wing->height()).contains(ringFrame))
        << "ring right " << ringFrame.right() << ", wing " << wing->width();
    meters->forceActiveFocus();
    settle();
    host().grab(QStringLiteral("NotchPanelView-usage-meters-focused"));

    askForApproval();
    settle();
    QQuickItem* footer = host().item("usageFooter");
    ASSERT_TRUE(footer);
    EXPECT_GT(footer->height(), 0);
    const std::vector<QQuickItem*> entries = host().items("usageFooterEntry");
    // Three accounts are selected, but the third has no meter. It adds to the line about missing
    // data and not to the rows.
    ASSERT_EQ(entries.size(), 2u) << "one entry per selected account with data";
    EXPECT_EQ(textOf(host().item("usage-orphan-line")),
              QStringLiteral("1 selected account has no data on this computer right now."));

    // The header's meters open the main account's five-hour drawer under its row; Escape closes it.
    host().click(meters);
    QQuickItem* drawer = nullptr;
    // A hidden drawer may lie under another row, so the search is for the one that is showing.
    for (QQuickItem* candidate : host().items("usage-details-drawer")) {
        if (candidate->isVisible()) drawer = candidate;
    }
    ASSERT_TRUE(drawer);
    bool underFirst = false;
    // Walks up from the drawer through its parents; meeting the first entry on the way proves that
    // the drawer sits inside the main account's row.
    for (QQuickItem* up = drawer; up; up = up->parentItem()) underFirst = underFirst || up == entries[0];
    EXPECT_TRUE(underFirst);
    QQuickItem* figure = nullptr;
    for (QQuickItem* candidate : host().items("usageDetailsFigure")) {
        if (candidate->isVisible()) figure = candidate;
    }
    ASSERT_TRUE(figure);
    EXPECT_EQ(textOf(figure), QStringLiteral("70%")) << "what is left of the five-hour window";
    host().grab(QStringLiteral("NotchPanelView-usage"));
    host().view->requestActivate();
    // Escape goes to whichever item has the focus, and the click has opened the drawer elsewhere,
    // so the window is activated and the meters focused before the key is sent.
    meters->forceActiveFocus();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(host().view.get(), &escape);
    settle();
    EXPECT_FALSE(drawer->isVisible());
    EXPECT_FALSE(UsageDetailsCenter::shared().isOpen());
}

TEST_F(NotchPanelViewTest, aSurfaceChangeClosesTheUsagePopoversAndTheDrawer) {
    card("s1", AgentActivity::needsInput);
    readUsage();
    host();
    store.setSurface(IslandSurface::sessionList());
    settle(580);
    UsageInteractionCoordinator* interaction = model->usageInteraction();
    // A random owner plays a popover of its own. Registering it as open is enough for the store to
    // count it, without a popover window being shown.
    const UUID owner = UUID::random();
    interaction->synchronize(owner, true);
    EXPECT_EQ(store.popovers().panelPopoversOpen().count(PanelPopover::usage(owner)), 1u);
    // Opens ann's week drawer through the shared center, so that the surface change has both a
    // popover and a drawer to close.
    UsageDetailsCenter::shared().toggle(UsageDetailsKey{accountID("ann@x.io"), UsageWindowKind::week});
    model->gate()->hoverEnded();
    settle();
    EXPECT_TRUE(store.surface().isOpen()) << "a usage popover keeps the island open when the pointer leaves";

    // The change from the list to the approval card is what clears both; nothing in the test
    // closes them itself.
    askForApproval();
    settle();
    EXPECT_TRUE(store.popovers().panelPopoversOpen().empty());
    EXPECT_FALSE(UsageDetailsCenter::shared().isOpen());
}

TEST_F(NotchPanelViewTest, withoutAUsageReadingTheIslandDrawsNoUsage) {
    card("s1", AgentActivity::needsInput);
    host();
    askForApproval();
    settle(580);
    EXPECT_FALSE(host().item("usage-header-meters")->isVisible());
    // The footer must give up its height as well as its content, or the card above it would lose
    // room to an empty strip.
    EXPECT_DOUBLE_EQ(host().item("usageFooter")->height(), 0);
    EXPECT_TRUE(host().items("usageFooterEntry").empty());
    host().grab(QStringLiteral("NotchPanelView-usage-none"));

    // Now there is data to show, so the setting alone is what keeps the usage out of sight.
    readUsage();
    fixture.environment.settings->set(false, "showUsageStats");
    settle();
    EXPECT_FALSE(host().item("usagePanelHeader")->isVisible()) << "usage switched off";
    EXPECT_DOUBLE_EQ(host().item("usageFooter")->height(), 0);
}

TEST_F(NotchPanelViewTest, theHeadersPickerChoosesAmongTheStoresAccountsAndHoldsTheIslandOpenWhileItsMenuShows) {
    card("s1", AgentActivity::working);
    readUsage();
    host();
    store.setSurface(IslandSurface::sessionList());
    settle(580);
    QQuickItem* seat = host().item("usagePickerSeat");
    ASSERT_TRUE(seat);
    // Searched inside the seat and not in the whole view, so a selector placed anywhere else would
    // not be found.
    QQuickItem* selector = findItem(seat, QStringLiteral("usage-account-selector"));
    ASSERT_TRUE(selector) << "the account picker sits in the header's seat";
    EXPECT_TRUE(selector->isVisible());
    QAccessibleInterface* spoken = element(findItem(seat, QStringLiteral("usageSelectorElement")));
    ASSERT_TRUE(spoken);
    EXPECT_EQ(spoken->text(QAccessible::Name),
              "Usage. Choose the main account and which accounts appear. 3 accounts selected.");
    // The accessible element is held on to across the click; its value is read again later to see
    // it change to "expanded".
    EXPECT_EQ(spoken->text(QAccessible::Value), "collapsed");

    UsageAccountPickerModel* picker = model->usagePicker();
    host().click(selector);
    ASSERT_TRUE(picker->isOpen());
    EXPECT_EQ(spoken->text(QAccessible::Value), "expanded");
    // The popover is registered under the picker's own id, which is what keeps the island from
    // folding when the pointer leaves.
    EXPECT_EQ(store.popovers().panelPopoversOpen().count(PanelPopover::usage(picker->owner())), 1u);
    model->gate()->hoverEnded();
    settle();
    EXPECT_TRUE(store.surface().isOpen()) << "the picker's menu keeps the island open when the pointer leaves";

    // The menu's choices reach the store.
    auto* popover = host().root()->findChild<QQuickWindow*>(QStringLiteral("usagePickerPopover"));
    ASSERT_TRUE(popover && popover->isVisible());
    const auto inMenu = [&](const std::string& name) {
        return findItem(popover->contentItem(), QString::fromStdString(name));
    };
    ASSERT_TRUE(inMenu("usage-tick-" + accountID("bo@x.io")));
    clickAt(*popover, inMenu("usage-tick-" + accountID("bo@x.io"))->mapToScene(QPointF(4, 4)));
    settle();
    // Removing bo leaves the other two in their old order. The account without data stays
    // selected, since lacking a reading does not undo a choice.
    EXPECT_EQ(store.usage().usageSelection().orderedIDs,
              (std::vector<std::string>{accountID("ann@x.io"), accountID("gone@x.io")}));
    clickAt(*popover, inMenu("usage-clear-all")->mapToScene(QPointF(4, 4)));
    settle();
    EXPECT_TRUE(store.usage().usageSelection().orderedIDs.empty());
    // The flag tells an empty choice from no choice made yet; without it, clearing all would look
    // like a first start.
    EXPECT_TRUE(store.usage().usageSelection().initialized) << "deselecting all is a choice made";
    EXPECT_EQ(spoken->text(QAccessible::Name),
              "Usage. Choose the main account and which accounts appear. No accounts selected.");

    // Its way to the settings lets go of every usage popover and opens the Usage settings.
    picker->openSettings();
    settle();
    EXPECT_FALSE(picker->isOpen());
    // The count is raised by the callback host() puts into the model's parts, so it shows that the
    // request got all the way out of the picker.
    EXPECT_EQ(usageSettingsOpened, 1);
    EXPECT_TRUE(store.popovers().panelPopoversOpen().empty());
}

TEST_F(NotchPanelViewTest, theFootersAccountRowSaysWhatIsLeftAndItsBlockOpensTheDrawerUnderIt) {
    card("s1", AgentActivity::needsInput);
    // 42 used leaves 58, a figure that cannot be mixed up with the default reading's 70 or with
    // bo's 40.
    readUsage(42);
    host();
    askForApproval();
    settle(580);
    const std::string ann = accountID("ann@x.io");
    QQuickItem* footer = host().item("usageFooter");
    ASSERT_TRUE(footer);
    const std::vector<QQuickItem*> entries = host().items("usageFooterEntry");
    ASSERT_EQ(entries.size(), 2u);
    QQuickItem* row = findItem(entries[0], QString::fromStdString("usage-account-" + ann));
    ASSERT_TRUE(row) << "the account row sits in the footer's seat";
    EXPECT_EQ(textOf(findItem(row, QStringLiteral("usageRowName"))), "ann") << "named by its address's user part";
    // The block's name joins the account's id and the window, so a single name leads to ann's
    // five-hour figure.
    QQuickItem* block = findItem(row, QString::fromStdString("usage-block-" + ann + "-fiveHour"));
    ASSERT_TRUE(block);
    QAccessibleInterface* spoken = element(findItem(block, QStringLiteral("usageBlockElement")));
    ASSERT_TRUE(spoken);
    // The spoken value joins the figure with the fold state, so someone who cannot see the drawer
    // knows whether it is open.
    EXPECT_EQ(spoken->text(QAccessible::Value), "58% left, collapsed");

    host().click(block);
    settle();
    EXPECT_EQ(UsageDetailsCenter::shared().open(), (UsageDetailsKey{ann, UsageWindowKind::fiveHour}));
    EXPECT_EQ(spoken->text(QAccessible::Value), "58% left, expanded");
    QQuickItem* drawer = visibleUnder(entries[0], QStringLiteral("usage-details-drawer"));
    ASSERT_TRUE(drawer) << "the drawer opens under its row";
    EXPECT_EQ(textOf(visibleUnder(drawer, QStringLiteral("usageDetailsFigure"))), "58%");
    // The same name is looked for under the other account's row, to be sure that one click opens
    // one drawer.
    EXPECT_FALSE(visibleUnder(entries[1], QStringLiteral("usage-details-drawer")));
    host().grab(QStringLiteral("NotchPanelView-usage-row-drawer"));

    host().click(block);
    settle();
    EXPECT_FALSE(UsageDetailsCenter::shared().isOpen()) << "the same block closes it again";
}

TEST_F(NotchPanelViewTest, theSessionListPlacesTheAccountRowsAndChargesTheBridgeOfferToTheHeightBudget) {
    card("s1", AgentActivity::working);
    readUsage();
    host();
    store.setSurface(IslandSurface::sessionList());
    settle(580);
    QQuickItem* listFooter = host().item("sessionListFooter");
    ASSERT_TRUE(listFooter);
    std::vector<QQuickItem*> entries;
    // Collected from within the list's footer, so entries that belong to another surface's footer
    // do not count.
    collectItems(listFooter, QStringLiteral("usageFooterEntry"), entries);
    ASSERT_EQ(entries.size(), 2u) << "the list places the footer's document under its cards";
    EXPECT_TRUE(findItem(entries[1], QString::fromStdString("usage-account-" + accountID("bo@x.io"))));
    QQuickItem* document = findItem(listFooter, QStringLiteral("usageFooterDocument"));
    QQuickItem* offer = findItem(listFooter, QStringLiteral("usageBridgeOfferRow"));
    ASSERT_TRUE(document && offer);
    EXPECT_FALSE(offer->isVisible()) << "the Claude limits show already: nothing to invite to";
    auto* controller = qobject_cast<SessionListController*>(
        host().item("sessionListView")->property("controller").value<QObject*>());
    ASSERT_TRUE(controller);
    const PanelHeightBudget& budget = controller->usageBudget();
    // The footer reports its height a turn after it changes, on a timer of the views.
    const auto charged = [&](const std::function<double()>& height) {
        return runEventLoopUntil([&] { return budget.usageNaturalHeight() == height(); }, 10);
    };
    // Under the rows the foot keeps 8 points clear of the sheet's rounded corners.
    EXPECT_TRUE(charged([&] { return std::ceil(document->height() + 8); }));
    // The wait answers just yes or no; this second check prints both heights when they differ. A
    // document of 61.4 points gives 69.4 with the foot and is charged as 70.
    EXPECT_DOUBLE_EQ(budget.usageNaturalHeight(), std::ceil(document->height() + 8));

    std::vector<AccountMeter> unread = store.usage().accountMeters();
    // The accounts stay but lose their limits, which brings out the offer without emptying the
    // list of rows.
    for (AccountMeter& meter : unread) meter.windows.reset();
    store.usage().setAccountMeters(unread);
    settle();
    ASSERT_TRUE(offer->isVisible()) << "bridge off, offer not dealt with, Claude Code on, no Claude limits yet";
    ASSERT_GT(offer->height(), 0);
    // The offer's height is added before rounding, so the sum is rounded up once and not part by
    // part.
    EXPECT_TRUE(charged([&] { return std::ceil(document->height() + offer->height() + 8); }));
    EXPECT_DOUBLE_EQ(budget.usageNaturalHeight(), std::ceil(document->height() + offer->height() + 8))
        << "the offer row counts with the account list";

    fixture.environment.settings->set(true, "usageBridgeOfferDone");
    settle();
    EXPECT_FALSE(offer->isVisible());
    EXPECT_TRUE(charged([&] { return std::ceil(document->height() + 8); }));
    EXPECT_DOUBLE_EQ(budget.usageNaturalHeight(), std::ceil(document->height() + 8));

    store.usage().updateUsageSelection(UsageSelection::make(true, {}, std::nullopt));
    settle();
    EXPECT_TRUE(charged([] { return 0.0; }));
    // With no rows the 8 points at the foot go too; charging them alone would shrink the list for
    // nothing.
    EXPECT_DOUBLE_EQ(budget.usageNaturalHeight(), 0) << "an emptied footer reports 0";
}

TEST_F(NotchPanelViewTest, theTipsButtonOpensTheTipsCardAndTheStoreHearsEveryClose) {
    card("s1", AgentActivity::working);
    host();
    store.setSurface(IslandSurface::sessionList());
    settle(580);
    QQuickItem* info = host().item("infoButton");
    ASSERT_TRUE(info);
    QQuickItem* button = host().item("tipsButton");
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->property("tooltip").toString(), QStringLiteral("Tips"));
    host().click(button);
    EXPECT_TRUE(info->property("open").toBool());
    EXPECT_TRUE(store.popovers().panelPopoversOpen().contains(PanelPopover::tips()));
    host().grab(QStringLiteral("NotchPanelView-tips-open"));
    // The card opens as a window of its own under the info button, so it is looked up as a child
    // window and not as an item of the view.
    auto* popover = info->findChild<QQuickWindow*>("tipsPopover");
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->isVisible());

    // Escape inside the card closes the popover, reported once.
    int closes = 0;
    // The signal comes for openings and closings alike. Adding the comparison counts just those
    // that leave the set empty, so a close reported twice would give 2.
    QObject::connect(&store, &AppState::panelPopoversOpenChanged, [&] { closes += store.popovers().panelPopoversOpen().empty(); });
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key goes to the popover's window and not to the island's, as it would when the card has
    // the keyboard.
    QCoreApplication::sendEvent(popover, &escape);
    EXPECT_FALSE(info->property("open").toBool());
    EXPECT_TRUE(store.popovers().panelPopoversOpen().empty());
    EXPECT_EQ(closes, 1);

    // Starts from closed: the first click opens the card and the second has to close it, not open
    // it afresh.
    host().click(button);
    host().click(button);
    EXPECT_FALSE(info->property("open").toBool()) << "a second click closes it";
    EXPECT_TRUE(store.popovers().panelPopoversOpen().empty());

    host().click(button);
    // Folding the island takes the button away, so the popover must close itself and tell the
    // store; otherwise the store would go on counting it as open.
    store.setSurface(IslandSurface::collapsed());
    settle();
    EXPECT_FALSE(info->property("open").toBool()) << "the island folded under the popover";
    EXPECT_TRUE(store.popovers().panelPopoversOpen().empty());
}

TEST_F(NotchPanelViewTest, theToolStatusNamesTheWorkingSessionBeforeItsTool) {
    card("s1", AgentActivity::working);
    store.sessions().at("s1").sessionTitle = "Fix the parser";
    store.sessions().at("s1").currentTool = "Bash";
    store.refreshDerivedState(fixture.now);
    settle();
    QQuickItem* name = host().item("toolStatusSessionName");
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->isVisible());
    EXPECT_EQ(textOf(name), QStringLiteral("Fix the parser"));
    // The name fades in, so the image is grabbed once it has reached full opacity.
    EXPECT_TRUE(runEventLoopUntil([&] { return name->opacity() == 1; }, 10)) << name->opacity();
    QQuickItem* tool = host().item("toolStatusTool");
    // Both left edges are mapped to the scene, since the two items may have different parents.
    EXPECT_LT(name->mapToScene({0, 0}).x(), tool->mapToScene({0, 0}).x());
    const QImage image = host().grab(QStringLiteral("NotchPanelView-tool-status-name"));
    const QColor ink = pixel(image, name, QPointF(1, name->height() / 2));
    bool drawn = false;
    // Looks along the middle row of the name for one pixel lighter than 100 and stops at the
    // first. Any single spot could fall between two letters, so the first pixel is kept for the
    // failure message alone.
    for (double x = 0; x < name->width() && !drawn; x += 1) {
        drawn = pixel(image, name, QPointF(x, name->height() / 2)).lightness() > 100;
    }
    EXPECT_TRUE(drawn) << "the name is drawn, not only laid out; first pixel " << describe(ink);
}

TEST_F(NotchPanelViewTest, aDescriptionWithALineBreakStaysOneLineInsideTheIsland) {
    card("s1", AgentActivity::working);
    store.sessions().at("s1").currentTool = "Bash";
    store.sessions().at("s1").toolDescription = "Run every test in the repository, then the linter\nand the formatter";
    store.refreshDerivedState(fixture.now);
    settle();
    host().grab(QStringLiteral("NotchPanelView-tool-status-line-break"));
    QQuickItem* island = host().item("island");
    QQuickItem* middle = host().item("islandMiddle");
    QQuickItem* tool = host().item("toolStatusTool");
    QQuickItem* description = host().item("toolStatusDescription");
    ASSERT_TRUE(description->isVisible());
    // A break left in the text would make a second line and push the first one out above the
    // island.
    EXPECT_EQ(description->property("lineCount").toInt(), 1);
    EXPECT_EQ(textOf(description), QStringLiteral("Run every test in the repository, then the linter\u2026"))
        << "its first line, then what says more follows";
    // The tool's name is a single line in the same row, which makes its height the measure for the
    // description.
    EXPECT_DOUBLE_EQ(description->height(), tool->height()) << "one line, as tall as the tool's name";
    const QRectF box = description->mapRectToScene(QRectF(0, 0, description->width(), description->height()));
    const QRectF islandBox = island->mapRectToScene(QRectF(0, 0, island->width(), island->height()));
    const QRectF middleBox = middle->mapRectToScene(QRectF(0, 0, middle->width(), middle->height()));
    EXPECT_GE(box.top(), islandBox.top()) << "no line sits above the island";
    EXPECT_LE(box.bottom(), islandBox.bottom());
    // The right edge is held against the middle part and not the whole island, so the text cannot
    // run under the wing beside it.
    EXPECT_LE(box.right(), middleBox.right() + 1e-6) << "truncated at the tail inside the middle";
}

TEST_F(NotchPanelViewTest, aShellCallsDescriptionUsesTheRoomBeforeTheCountBeforeItIsCut) {
    card("s1", AgentActivity::working);
    store.sessions().at("s1").currentTool = "Bash";
    store.sessions().at("s1").toolDescription = "Run the test suite\nCommand:\nnpm test -- upload";
    card("s2", AgentActivity::needsInput);
    store.refreshDerivedState(fixture.now);
    settle();
    host().grab(QStringLiteral("NotchPanelView-tool-status-room"));
    QQuickItem* description = host().item("toolStatusDescription");
    ASSERT_TRUE(description && description->isVisible());
    // What follows the first line is dropped and marked by the ellipsis, which is part of the text
    // here and no sign of missing room.
    EXPECT_EQ(textOf(description), QStringLiteral("Run the test suite\u2026"));
    EXPECT_FALSE(description->property("truncated").toBool()) << "a short first line is shown whole";
    // A width equal to the implicit width means that the text got all the room it asked for, which
    // the truncated flag alone does not say about the layout.
    EXPECT_DOUBLE_EQ(description->width(), description->implicitWidth());
}

TEST_F(NotchPanelViewTest, reducedMotionMovesTheIslandsWidthAtOnce) {
    card("s1", AgentActivity::working);
    // Set before host() makes the model, so the view starts out with reduced motion and not in the
    // middle of a change.
    reduced = true;
    motion.refresh();
    QQuickItem* island = host().item("island");
    settle();
    const double closed = island->width();
    // If the closed island were already 580 wide there would be no way to go, and finding no
    // widths in between would mean nothing.
    ASSERT_LT(closed, 580);
    // The widths the island passes through on its way to the open panel's 580.
    std::vector<double> widths;
    QObject::connect(island, &QQuickItem::widthChanged, island, [&] { widths.push_back(island->width()); });
    // Opens the panel and returns how many widths were seen on the way. The starting width and 580
    // itself do not count, so a jump gives 0 and an animation gives more.
    const auto opened = [&] {
        widths.clear();
        const double from = island->width();
        store.setSurface(IslandSurface::sessionList());
        const auto at = [](double width, double goal) { return std::abs(width - goal) < 1e-6; };
        EXPECT_TRUE(runEventLoopUntil([&] { return at(island->width(), 580); }, 10)) << island->width();
        return std::count_if(widths.begin(), widths.end(), [&](double width) { return !at(width, from) && !at(width, 580); });
    };
    EXPECT_EQ(opened(), 0) << "no width morph";
    EXPECT_EQ(host().item("tipsButton")->property("reduceMotion").toBool(), true);

    store.setSurface(IslandSurface::collapsed());
    reduced = false;
    motion.refresh();
    // The second run must start from the closed width as the first did, so the island is given
    // time to animate back.
    ASSERT_TRUE(runEventLoopUntil([&] { return std::abs(island->width() - closed) < 1e-6; }, 10)) << "closed again";
    // Proves that the counting works at all: without this the 0 above could come from a signal
    // that never arrives.
    EXPECT_GT(opened(), 0) << "with motion the width morphs";
}

// Nothing changes but the decorations: the caret and the wing's typing creature (closed) and the
// cards' sweeps and creatures (open) draw one frame per tick of the shared 50 ms grid at most, and
// under reduced motion nothing draws at all, the store's heartbeat notwithstanding.
TEST_F(NotchPanelViewTest, workingSessionsDrawFramesOnlyOnTheDecorationClock) {
    for (const char* id : {"w1", "w2", "w3"}) card(id, AgentActivity::working);
    BarDecorationClock& clock = BarDecorationClock::shared();
    // Kept and put back at the end, because the clock serves the whole process and later tests
    // expect it as they left it.
    const BarDecorationTimeline::Inputs shared = clock.inputs();
    BarDecorationTimeline::Inputs moving;
    BarDecorationTimeline::Inputs still;
    still.accessibilityReduceMotion = true;
    int frames = 0;
    // Counts frames that reached the window, whatever caused them, so any needless redraw shows up
    // in the total.
    QObject::connect(host().view.get(), &QQuickWindow::frameSwapped, [&] { ++frames; });
    // The store's heartbeat beats on while nothing changes; a beat that changes no card redraws none.
    // The caret's looks on the way: hidden under the open panel it keeps one, whatever the clock.
    std::set<double> caretLooks;
    // The second may last longer on a busy machine; the clock's ticks are counted over what it lasted.
    double measuredSeconds = 0;
    const auto framesInASecond = [&] {
        // One second passes uncounted, so frames left over from the change of state do not count
        // against the case.
        runEventLoopFor(1.0);
        frames = 0;
        caretLooks.clear();
        QElapsedTimer measured;
        measured.start();
        // Two beats of five steps at 0.1 s make up the measured second, with the heartbeat at the
        // start of each half.
        for (int beat = 0; beat < 2; ++beat) {
            store.cleanupIdleSessions();
            for (int step = 0; step < 5; ++step) {
                runEventLoopFor(0.1);
                // The set keeps distinct opacities: a caret that stands still leaves one entry, a
                // blinking one leaves more.
                caretLooks.insert(host().item("typingCaret")->opacity());
            }
        }
        measuredSeconds = measured.elapsed() / 1000.0;
        return frames;
    };

    struct Case {
        const char* name;
        bool open;
        bool reduce;
    };
    for (const Case& row : {Case{"closed", false, false}, Case{"open", true, false}, Case{"closed, reduced", false, true},
                            Case{"open, reduced", true, true}}) {
        SCOPED_TRACE(row.name);
        reduced = row.reduce;
        // Motion is switched in three places: the preference the model reads, the creatures' gate
        // and the decoration clock. One left behind would go on drawing frames in the reduced
        // cases.
        motion.refresh();
        // The creatures follow the app's one gate, which follows the app's motion preference.
        MascotAnimationGate::shared().setReduceMotion(row.reduce);
        clock.setInputs(row.reduce ? still : moving);
        store.setSurface(row.open ? IslandSurface::sessionList() : IslandSurface::collapsed());
        settle(row.open ? std::optional<double>(580) : std::nullopt);
        // Makes sure that the surface is really the one named by the case: the cards exist in the
        // open list and not in the closed island.
        ASSERT_EQ(host().items("sessionCard").size(), row.open ? 3u : 0u);
        const int drawn = framesInASecond();
        if (row.reduce) {
            EXPECT_EQ(drawn, 0) << "under reduced motion a still panel draws nothing";
            EXPECT_FALSE(clock.ticking());
        } else {
            EXPECT_TRUE(clock.ticking());
            // A loaded machine may draw nothing in one second; the decorations must still move.
            EXPECT_TRUE(drawn > 0 || runEventLoopUntil([&] { return frames > 0; }, 5)) << "the working decorations move";
            // A tick of 50 ms gives 20 frames in 1 s and 24 in 1.2 s; the extra one is for a tick
            // at the edge of the measurement.
            EXPECT_LE(drawn, std::ceil(measuredSeconds * 1000 / BarDecorationTimeline::tickIntervalMs) + 1)
                << "a frame per clock tick at most, over " << measuredSeconds << " s";
            // Closed, the caret must show several looks; open, just one. The comparison with
            // row.open checks both with one line.
            EXPECT_EQ(caretLooks.size() == 1, row.open) << "the hidden caret stands still while the sweeps tick";
        }
    }
    clock.setInputs(shared);
}

TEST_F(NotchPanelViewTest, theTipsCardListsItsSectionsWithTheHotKeysSwitchedOn) {
    // One hot key is switched on and one off against the defaults, so the list shows that it
    // follows the settings: Approve Always is in it and Deny is not.
    fixture.environment.settings->set(true, "shortcut_approveAlways_enabled");
    fixture.environment.settings->set(false, "shortcut_deny_enabled");
    host();
    const QVariantList sections = model->tipsSections();
    QStringList headers;
    for (const QVariant& section : sections) headers.push_back(section.toMap().value("header").toString());
    EXPECT_EQ(headers, (QStringList{"TABS", "FOCUS", "CARDS", "USAGE", "KEYBOARD SHORTCUTS"}));
    // Read across the two columns, the hot keys keep their order.
    const QVariantMap keyColumns = sections.back().toMap().value("shortcuts").toMap();
    const QVariantList left = keyColumns.value("left").toList();
    const QVariantList right = keyColumns.value("right").toList();
    QStringList keys, combos;
    // Takes the left and then the right entry of each row. With four keys that gives left 0, right
    // 0, left 1, right 1, which restores the order they were dealt out in.
    for (int row = 0; row < left.size(); ++row) {
        for (const QVariantList* column : {&left, &right}) {
            // With an odd number of keys the right column is one shorter than the left, so its
            // last row has nothing to read.
            if (row >= column->size()) continue;
            keys.push_back(column->at(row).toMap().value("label").toString());
            combos.push_back(column->at(row).toMap().value("combo").toString());
        }
    }
    EXPECT_EQ(keys, (QStringList{"Toggle Panel", "Approve", "Approve Always", "Jump to Terminal"}));
    EXPECT_EQ(combos, (QStringList{"Ctrl+Alt+I", "Ctrl+Alt+Y", "Shift+Super+A", "Ctrl+Alt+T"}));
    EXPECT_TRUE(sections.front().toMap().value("sentences").toList().at(1).toMap().value("text").toString().contains(
        QStringLiteral("Pending")));

    // The card is loaded without the island, fed with the model's own sections, so its layout can
    // be checked at a size of its own.
    ViewHost card(QStringLiteral("Panel/TipsCard.qml"), {{"sections", sections}, {"title", QStringLiteral("Tips")}},
                  QSize(340, 640));
    EXPECT_EQ(textOf(card.item("tipsTitle")), QStringLiteral("Tips"));
    EXPECT_EQ(card.items("tipsSection").size(), 5u);
    const QString firstSentence = textOf(card.items("tipsSentence").front());
    // The stressed words are set as rich text with a font weight, so the markup itself is part of
    // the text that is read here.
    EXPECT_TRUE(firstSentence.contains(QStringLiteral("font-weight:500")) && firstSentence.contains(QStringLiteral("Click")))
        << firstSentence.toStdString();
    EXPECT_TRUE(firstSentence.contains(QStringLiteral("Ctrl-click")));
    EXPECT_DOUBLE_EQ(card.root()->width(), 340);

    const std::vector<QQuickItem*> tabs = card.items("tipsTabRow");
    ASSERT_EQ(tabs.size(), 4u);
    EXPECT_EQ(tabs.front()->property("name").toString(), QStringLiteral("Working"));
    EXPECT_EQ(tabs.front()->property("meaning").toString(), QStringLiteral("The agent is working"));
    const ThemeColor working = TorvelTheme::tabIdentity(PanelTab::working);
    // Compared as colour names, which round the channels to whole steps, so tiny differences
    // between floating-point values do not matter.
    EXPECT_EQ(tabs.front()->property("lampColor").value<QColor>().name(),
              QColor::fromRgbF(working.red, working.green, working.blue).name());
    EXPECT_EQ(tabs.back()->property("name").toString(), QStringLiteral("Priority"));

    const std::vector<QQuickItem*> legend = card.items("tipsLegendItem");
    QStringList legendLabels;
    for (QQuickItem* item : legend) legendLabels.push_back(item->property("label").toString());
    EXPECT_EQ(legendLabels, (QStringList{"Mark as done", "Marked done — click to undo", "Remind me", "Mark as priority", "Pin",
                                         "Archive session", "Open folder", "Show conversation"}));
    ASSERT_EQ(legend.size(), 8u);
    // The first two entries take a line each. The other six make two columns of three, 2 to 4 on
    // the left and 5 to 7 on the right, so 2 and 5 share a line.
    EXPECT_LT(legend[0]->mapToScene({0, 0}).y(), legend[1]->mapToScene({0, 0}).y()) << "the ticks stand on lines of their own";
    EXPECT_EQ(legend[2]->mapToScene({0, 0}).y(), legend[5]->mapToScene({0, 0}).y()) << "then two columns side by side";
    EXPECT_LT(legend[2]->mapToScene({0, 0}).x(), legend[5]->mapToScene({0, 0}).x());

    const std::vector<QQuickItem*> keyRows = card.items("tipsKeyRow");
    ASSERT_EQ(keyRows.size(), 4u);
    EXPECT_EQ(keyRows[0]->property("label").toString(), QStringLiteral("Toggle Panel"));
    // The rows are listed column by column: 0 and 1 stand on the left, 2 and 3 on the right. Index
    // 2 is therefore the top of the right column.
    EXPECT_EQ(keyRows[0]->mapToScene({0, 0}).y(), keyRows[2]->mapToScene({0, 0}).y())
        << "Approve sits beside Toggle Panel in the right column";
    EXPECT_EQ(keyRows[2]->property("label").toString(), QStringLiteral("Approve"));
    // The keycaps' combinations in the monospaced family at 10.5 points, medium.
    const QFont keycap = findItem(keyRows[0], QStringLiteral("tipsKeycapText"))->property("font").value<QFont>();
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    // pixelSize() is a whole number and is -1 for a font set in points. In that case points are
    // turned into pixels by dpi / 72: at 96 dpi, 7.875 points give 10.5.
    EXPECT_NEAR((keycap.pixelSize() > 0 ? keycap.pixelSize() : keycap.pointSizeF() * dpi / 72), 10.5, 0.01);
    EXPECT_EQ(keycap.weight(), QFont::Medium);
    card.grab(QStringLiteral("TipsCard"));
}

} // namespace
} // namespace torvel
