/*
 * Loads the usage panel's QML pieces (footer, details drawer, ring, header and help control) in a
 * test host and checks their texts, geometry, visibility and painted colours. Meters are built
 * from used percentages, turned into displays at a fixed moment, gathered into a presentation and
 * flattened to the variant map that the QML reads as a property; tests swap that property to drive
 * a change. Which drawer is open lives in a process-wide details center, not in the presentation,
 * so a test sets both and the fixture closes the center afterwards.
 */
#include "TorvelTests/Chrome/ChromeViewHost.h"
#include "Torvel/Store/Popovers/Popovers.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include "Support/EventLoop.h"
#include "Torvel/L10n/L10nPanelStrings.h"
#include "Torvel/Panel/Height/PanelHeightBudget.h"
#include "Torvel/UsagePanel/UsageDetailsCenter.h"
#include "Torvel/UsagePanel/UsageHeaderFont.h"
#include "Torvel/UsagePanel/UsageInteractionCoordinator.h"
#include "Torvel/UsagePanel/UsagePanelValues.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <chrono>

namespace torvel {
namespace {

using namespace torvel::testing;
using namespace std::chrono_literals;

// A fixed moment that the fetch and reset times below are measured from, so ages and countdowns
// come out the same on any day the tests run.
const TimePoint now = TimePoint{} + 1'800'000'000s;

// Both figures are percentages used, while the rows built from them show what remains: 42 here is
// read back as 58%. The reading is one minute old, the five-hour window resets in an hour and the
// weekly one in a day.
AccountMeter meter(const std::string& email, std::int64_t fiveHourUsed, std::int64_t weekUsed) {
    AccountMeter meter;
    meter.accountKey = "uuid-" + email;
    meter.email = email;
    meter.windows = RateWindows{RateWindow{fiveHourUsed, now + 3600s, 300}, RateWindow{weekUsed, now + 86400s, 10080}};
    meter.fetchedAt = now - 60s;
    return meter;
}

class UsagePanelViews : public ChromeViewTest {
protected:
    // The center is one object shared by the whole test process, so a drawer left open here would
    // already be open when the next test loads its document.
    void TearDown() override { UsageDetailsCenter::shared().close(); }

    UsagePanelPresentation::Row row(const std::string& id, AccountMeter meter) const {
        const UsageTimeContext context{"en_US_POSIX", "UTC", true};
        return {id, AccountMeterDisplay::make(meter, now, strings, UsageDisplayValue::remaining, true, false, context)};
    }
    QVariantMap values(const UsagePanelPresentation& presentation) const {
        return UsagePanelValues::presentation(presentation, strings, UsageHeaderFont::shared());
    }
    // The main account is a copy of row A, so a drawer for the main account has a row to open
    // under. A test that needs a main account without a row replaces it.
    UsagePanelPresentation threeRows() const {
        UsagePanelPresentation presentation;
        presentation.showsPicker = true;
        presentation.accounts = {row("A", meter("ann@x.io", 42, 10)), row("B", meter("bo@x.io", 42, 90)),
                                 row("C", meter("cy@x.io", 5, 5))};
        presentation.main = presentation.accounts.front();
        presentation.orphanLine = "2 selected accounts have no data on this computer right now.";
        presentation.loginLines = {"Now following bo@x.io", "Signed out of cy@x.io"};
        return presentation;
    }
    // Several items can share an object name, some of them hidden, so this takes the first one
    // that shows. It gives null when none is visible.
    static QQuickItem* visibleOne(const ViewHost& host, const char* name) {
        for (QQuickItem* item : host.items(name)) {
            if (item->isVisible()) return item;
        }
        return nullptr;
    }
    // Follows the visual parents, not QObject ownership, and counts an item as lying under itself.
    static bool isUnder(QQuickItem* item, QQuickItem* ancestor) {
        for (QQuickItem* up = item; up; up = up->parentItem()) {
            if (up == ancestor) return true;
        }
        return false;
    }

    const L10nPanelStrings strings{std::string("en")};
};

TEST_F(UsagePanelViews, theFooterListsRowsWithDividersAndTheOpenDrawerUnderItsRow) {
    // Opened before the document loads, so the drawer has to appear from the center's existing
    // state and not from a change signal.
    UsageDetailsCenter::shared().toggle(UsageDetailsKey{"B", UsageWindowKind::fiveHour});
    ViewHost host(QStringLiteral("UsagePanel/UsageFooterDocument.qml"), {{"presentation", values(threeRows())}},
                  QSize(360, 520));
    const std::vector<QQuickItem*> entries = host.items("usageFooterEntry");
    ASSERT_EQ(entries.size(), 3u);
    std::vector<std::string> order;
    for (QQuickItem* entry : entries) {
        for (QQuickItem* child : entry->childItems()) {
            if (!child->isVisible()) continue;
            const QString name = child->objectName();
            // Any visible child that is neither divider nor row seat counts as a drawer, so an
            // unexpected extra child would also break the comparison below.
            order.push_back(name == "usageTrayDivider" ? "divider" : name == "usageAccountRowSeat" ? "row" : "drawer");
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"row", "divider", "row", "drawer", "divider", "row"}));
    QQuickItem* drawer = visibleOne(host, "usage-details-drawer");
    ASSERT_TRUE(drawer);
    EXPECT_TRUE(isUnder(drawer, entries[1]));

    // The tray stands 10 in, its well rounded by 12, its dividers 12 in from the well's edges.
    QQuickItem* tray = host.item("usageAccountTray");
    QQuickItem* well = tray->findChild<QQuickItem*>(QStringLiteral("usageTrayWell"));
    ASSERT_TRUE(well);
    EXPECT_EQ(tray->width(), 360);
    EXPECT_EQ(well->x(), 10);
    EXPECT_EQ(well->width(), 340);
    EXPECT_EQ(well->height(), tray->height());
    QQuickItem* line = visibleOne(host, "usageTrayDividerLine");
    ASSERT_TRUE(line);
    // In scene coordinates the two insets add up, 10 + 12 = 22, and the line keeps 340 - 24 = 316
    // of the well's width.
    EXPECT_EQ(line->mapToScene(QPointF()).x(), 22);
    EXPECT_EQ(line->width(), 316);
    EXPECT_EQ(line->height(), 1);

    // The orphan line, then the login lines, inset 22 and 5 below what precedes them.
    QQuickItem* orphan = host.item("usage-orphan-line");
    ASSERT_TRUE(orphan);
    EXPECT_EQ(textOf(orphan), QStringLiteral("2 selected accounts have no data on this computer right now."));
    EXPECT_EQ(orphan->x(), 22);
    EXPECT_EQ(orphan->property("topPadding").toDouble(), 5);
    EXPECT_GE(orphan->y(), tray->y() + tray->height());
    const std::vector<QQuickItem*> logins = host.items("usage-login-line");
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(textOf(logins[1]), QStringLiteral("Signed out of cy@x.io"));
    EXPECT_GT(logins[1]->y(), logins[0]->y());
    const QImage image = host.grab(QStringLiteral("UsageFooterDocument-three"));
    // 170 is half of the well's 340, so the sample is taken at its middle and mapped to the scene,
    // whose coordinates the grabbed image is read in.
    const QColor fill = image.pixelColor(well->mapToScene(QPointF(170, well->height() / 2)).toPoint());
    EXPECT_TRUE(near(fill, qColor(TorvelTheme::wellFill), 4)) << describe(fill);
}

TEST_F(UsagePanelViews, aMainAccountWithoutARowGetsItsDrawerAtTheTopOfTheTray) {
    UsagePanelPresentation presentation = threeRows();
    // M is now the main account but has no entry among A, B and C, so its drawer has no row to
    // open under.
    presentation.main = row("M", meter("main@x.io", 20, 20));
    UsageDetailsCenter::shared().toggle(UsageDetailsKey{"M", UsageWindowKind::week});
    // The center knows that M is open; the presentation has to be told separately that it hosts
    // M's details.
    presentation = presentation.hostingDetails(std::string("M"));
    ViewHost host(QStringLiteral("UsagePanel/UsageFooterDocument.qml"), {{"presentation", values(presentation)}},
                  QSize(360, 600));
    QQuickItem* hostHeader = visibleOne(host, "usage-details-host");
    ASSERT_TRUE(hostHeader);
    EXPECT_TRUE(isUnder(hostHeader, host.item("usageAccountTray")));
    QQuickItem* drawer = visibleOne(host, "usage-details-drawer");
    ASSERT_TRUE(drawer);
    EXPECT_LT(drawer->mapToScene(QPointF()).y(), host.items("usageFooterEntry")[0]->mapToScene(QPointF()).y());
    EXPECT_EQ(textOf(visibleOne(host, "usageDetailsHeading")), QStringLiteral("Weekly limit"));
    EXPECT_EQ(textOf(visibleOne(host, "usageDetailsHostLabel")), QStringLiteral("main"));

    // The main account leaves the list and stays main: only the lone hosted tray is left.
    presentation.accounts.clear();
    // With rows, orphan line and login lines all gone the footer has nothing of its own to list,
    // yet M's drawer must stay: it moves from the account tray to the separate host tray.
    presentation.orphanLine.reset();
    presentation.loginLines.clear();
    host.set("presentation", values(presentation.hostingDetails(std::string("M"))));
    EXPECT_TRUE(UsageDetailsCenter::shared().isOpen());
    EXPECT_TRUE(visibleOne(host, "usage-details-host"));
    EXPECT_FALSE(host.item("usageAccountTray")->isVisible());
    EXPECT_TRUE(host.item("usageHostTray")->isVisible());
    EXPECT_EQ(host.item("usage-orphan-line"), nullptr);
    host.grab(QStringLiteral("UsageFooterDocument-hosted"));

    // Neither main nor a row: the document's reconcile closes the drawer.
    presentation.main.reset();
    host.set("presentation", values(presentation));
    EXPECT_FALSE(UsageDetailsCenter::shared().isOpen());
}

TEST_F(UsagePanelViews, theDrawerShowsTheFigureItsWordTheOtherFigureTheTimeLineAndTheActivity) {
    AccountMeter claude = meter("ann@x.io", 42, 10);
    // Three hourly values, scaled in the chart to the largest: 10 gets the full 28, 5 gets 14 and
    // 0 gets no height.
    claude.hourlySparkline = {0, 5, 10};
    AccountMeterDisplay display = row("A", claude).display;
    display.signInText = "Not signed in on this computer";
    display.checksOffText = "Usage checks off in this folder";
    display.staleAgeText = "Read 20 min ago";
    ViewHost host(QStringLiteral("UsagePanel/UsageDetailsDrawer.qml"),
                  {{"display", UsagePanelValues::account("A", display, strings, UsageHeaderFont::shared())},
                   {"window", "fiveHour"}},
                  QSize(420, 300));
    EXPECT_EQ(textOf(host.item("usageDetailsHeading")), QStringLiteral("5-hour limit"));
    QQuickItem* figure = host.item("usageDetailsFigure");
    EXPECT_EQ(textOf(figure), QStringLiteral("58%"));
    EXPECT_EQ(figure->property("font").value<QFont>().pixelSize(), 22);
    EXPECT_EQ(textOf(host.item("usageDetailsWord")), QStringLiteral("left"));
    EXPECT_EQ(textOf(host.item("usageDetailsOtherFigure")), QStringLiteral("42% used"));
    EXPECT_FALSE(textOf(host.item("usageDetailsTimeLine")).isEmpty());
    EXPECT_EQ(host.item("usageDetailsBar")->height(), 6);
    const std::vector<QQuickItem*> bars = host.items("usageDetailsChartBar");
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[0]->height(), 0);
    EXPECT_EQ(bars[1]->height(), 14);
    EXPECT_EQ(bars[2]->height(), 28);
    EXPECT_EQ(textOf(host.item("usageDetailsAxisStart")), QStringLiteral("3 h ago"));
    EXPECT_EQ(textOf(host.item("usageDetailsAxisEnd")), QStringLiteral("Now"));
    EXPECT_TRUE(host.item("usageDetailsAgeLine")->isVisible());
    const std::vector<QQuickItem*> notes = host.items("usageDetailsNote");
    // The sign-in and checks-off texts become notes in that order; the stale age has a line of its
    // own and is not counted among them.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(textOf(notes[0]), QStringLiteral("Not signed in on this computer"));
    EXPECT_EQ(textOf(notes[1]), QStringLiteral("Usage checks off in this folder"));
    const QImage image = host.grab(QStringLiteral("UsageDetailsDrawer-five"));
    QQuickItem* fill = host.item("usageDetailsBarFill");
    EXPECT_NEAR(fill->width(), host.item("usageDetailsBar")->width() * 0.58, 1);
    const QColor calm = image.pixelColor(fill->mapToScene(QPointF(fill->width() / 2, 3)).toPoint());
    EXPECT_TRUE(near(calm, over(TorvelTheme::usageCalm.withAlpha(0.9), TorvelTheme::panelBottom), 6)) << describe(calm);

    // The weekly window of the same account, and a window without a reading.
    host.set("window", "week");
    EXPECT_EQ(textOf(host.item("usageDetailsHeading")), QStringLiteral("Weekly limit"));
    // Changing only the window property switched the same drawer to the other reading: 10 used
    // gives 90% left.
    EXPECT_EQ(textOf(host.item("usageDetailsFigure")), QStringLiteral("90%"));
    AccountMeter empty = meter("cy@x.io", 0, 0);
    // Zero used would still be a reading; an empty RateWindows is what makes the drawer drop the
    // word, the other figure and the fill.
    empty.windows = RateWindows{};
    host.set("display", UsagePanelValues::account("C", row("C", empty).display, strings, UsageHeaderFont::shared()));
    EXPECT_FALSE(host.item("usageDetailsWord")->isVisible());
    EXPECT_FALSE(host.item("usageDetailsOtherFigure")->isVisible());
    EXPECT_FALSE(host.item("usageDetailsBarFill")->isVisible());
    EXPECT_FALSE(host.item("usageDetailsActivity")->isVisible());
}

TEST_F(UsagePanelViews, anEmptyDocumentReportsZeroOnEveryChangeToEmpty) {
    ViewHost host(QStringLiteral("UsagePanel/UsageFooterDocument.qml"), {{"presentation", values({})}},
                  QSize(360, 400));
    SignalRecorder recorder;
    // The signal is declared in QML, so there is no C++ member to point at and the connection is
    // made by its string signature.
    QObject::connect(host.root(), SIGNAL(naturalHeight(double)), &recorder, SLOT(recordReal(double)));
    host.set("presentation", values(threeRows()));
    ASSERT_FALSE(recorder.values.empty());
    const double full = recorder.values.back().toDouble();
    EXPECT_GT(full, 0);
    EXPECT_DOUBLE_EQ(full, host.root()->implicitHeight());
    host.set("presentation", values({}));
    EXPECT_EQ(recorder.values.back().toDouble(), 0);
    host.set("presentation", values(threeRows()));
    host.set("presentation", values({}));
    EXPECT_EQ(recorder.values.back().toDouble(), 0) << "every change to empty, not only the first";

    PanelHeightBudget budget;
    // At scale 2 heights fall on half points: 120.3 * 2 = 240.6 goes to 241 device pixels, and 241
    // / 2 = 120.5.
    budget.reportUsageNaturalHeight(120.3, 2);
    EXPECT_DOUBLE_EQ(budget.usageNaturalHeight(), 120.5);
    // Zero must come through as exactly zero and replace the earlier height, or an emptied footer
    // would keep its space.
    budget.reportUsageNaturalHeight(0, 2);
    EXPECT_DOUBLE_EQ(budget.usageNaturalHeight(), 0);
}

TEST_F(UsagePanelViews, theRingPaintsItsArcFromTheTopInTheWindowsHueOverTheWell) {
    // 20 used is drawn in the calm hue and 90 used in the alert hue; the weekly figure stays at
    // 10, so only the five-hour one differs between the cases.
    const struct {
        std::int64_t used;
        ThemeColor hue;
    } cases[] = {{20, TorvelTheme::usageCalm}, {90, TorvelTheme::alert}};
    for (const auto& c : cases) {
        const AccountMeterDisplay display = row("A", meter("ann@x.io", c.used, 10)).display;
        const QVariantMap window =
            UsagePanelValues::window(display, display.fiveHourWindow, strings, UsageHeaderFont::shared());
        ViewHost host(QStringLiteral("UsagePanel/UsageRing.qml"), {{"value", window}, {"palette", "panel"}}, QSize());
        // The ring paints with alpha, so the colour behind it has to be known before a pixel can
        // be compared.
        host.view->setColor(qColor(TorvelTheme::wellFill));
        EXPECT_EQ(host.root()->width(), 40);
        EXPECT_TRUE(host.item("usageRingNumber")->isVisible()) << "a short figure goes inside";
        const QImage image = host.grab(QStringLiteral("UsageRing-") + QString::number(c.used));
        // Just past the top of the outline, clockwise: where every arc starts.
        const QColor top = image.pixelColor(QPoint(23, 2));
        // The ring's middle is at x = 20, so the pixel read at x = 23 lies just right of the top.
        // The shortest arc in the cases is 10 percent, or 36 degrees, and still covers it.
        const QColor expected = over(c.hue.withAlpha(0.9), TorvelTheme::wellFill);
        EXPECT_TRUE(near(top, expected, 24)) << describe(top) << " wanted " << describe(expected);
    }
}

TEST_F(UsagePanelViews, theHeaderOffersTurningOnOrShowsAQuietPlaceholder) {
    UsagePanelPresentation presentation = threeRows();
    // The fit map selects what the header shows: offer, quiet or bars. The test walks through the
    // three by replacing that property on one live header.
    ViewHost host(QStringLiteral("UsagePanel/UsagePanelHeader.qml"),
                  {{"presentation", values(presentation)}, {"fit", QVariantMap{{"kind", "offer"}, {"width", 0}}},
                   {"compact", true}},
                  QSize(300, 30));
    QQuickItem* offer = host.item("usage-turn-on");
    ASSERT_TRUE(offer);
    EXPECT_TRUE(offer->isVisible());
    EXPECT_FALSE(host.item("usage-header-meters")->isVisible()) << "the offer replaces the meters";
    EXPECT_EQ(host.item("usageHeaderTurnOnCapsule")->height(), 15);
    host.set("compact", false);
    EXPECT_EQ(host.item("usageHeaderTurnOnCapsule")->height(), 18);
    EXPECT_EQ(textOf(host.item("usageHeaderTurnOnWord")), QStringLiteral("Turn on"));
    SignalRecorder pressed;
    QObject::connect(host.root(), SIGNAL(turnOnRequested()), &pressed, SLOT(record()));
    host.click(offer);
    EXPECT_EQ(pressed.count, 1);
    host.grab(QStringLiteral("UsagePanelHeader-offer"));

    host.set("fit", QVariantMap{{"kind", "quiet"}, {"width", 0}});
    QQuickItem* meters = host.item("usage-header-meters");
    EXPECT_TRUE(meters->isVisible());
    // The placeholder is only 1 by 1, but the meters item around it stays visible and accepts
    // focus by Tab and by click.
    QQuickItem* quiet = host.item("usageHeaderQuiet");
    ASSERT_TRUE(quiet);
    EXPECT_EQ(quiet->width(), 1);
    EXPECT_EQ(quiet->height(), 1);
    EXPECT_EQ(meters->property("focusPolicy").toInt(), int(Qt::StrongFocus));

    host.set("fit", QVariantMap{{"kind", "bars"}, {"width", 24}});
    const std::vector<QQuickItem*> bars = host.items("usageHeaderBar");
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0]->width(), 24);
    host.click(meters);
    EXPECT_TRUE(UsageDetailsCenter::shared().isOpenFor(QStringLiteral("A"), QStringLiteral("fiveHour")));
    // B is not the header's account, so the drawer that Escape has to close is one the header did
    // not open.
    UsageDetailsCenter::shared().toggle(UsageDetailsKey{"B", UsageWindowKind::week});
    host.view->requestActivate();
    // Key events go to the item with active focus, so the window is activated and the meters
    // focused before Escape is sent.
    meters->forceActiveFocus();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(host.view.get(), &escape);
    EXPECT_FALSE(UsageDetailsCenter::shared().isOpen()) << "Escape closes any account's drawer";

    presentation.showsPicker = false;
    host.set("presentation", values(presentation));
    EXPECT_FALSE(host.root()->isVisible());
}

TEST_F(UsagePanelViews, aHelpPopoverUnderACoordinatorIsOneOfTheStoresOpenPopovers) {
    AppStateTestStore fixture;
    UsageInteractionCoordinator coordinator;
    coordinator.connect(fixture.store->popovers(), *fixture.appStateObject());
    ViewHost host(QStringLiteral("UsagePanel/UsageHelpControl.qml"),
                  {{"help", "How much of the five-hour window is left."},
                   {"spoken", "Five-hour limit help"},
                   {"interaction", QVariant::fromValue<QObject*>(&coordinator)}},
                  QSize(60, 24));
    host.click(host.root());
    EXPECT_TRUE(host.root()->property("presents").toBool());
    ASSERT_EQ(fixture.store->popovers().panelPopoversOpen().size(), 1u);
    EXPECT_EQ(fixture.store->popovers().panelPopoversOpen().begin()->kind(), PanelPopover::Kind::usage);
    host.click(host.root());
    EXPECT_FALSE(host.root()->property("presents").toBool());
    EXPECT_TRUE(fixture.store->popovers().panelPopoversOpen().empty());

    host.click(host.root());
    coordinator.releaseAll();
    // The control learns of the release through the coordinator's reset, so events are allowed to
    // run before its state is read.
    host.settle();
    EXPECT_FALSE(host.root()->property("presents").toBool()) << "a new token closes it";
    EXPECT_TRUE(fixture.store->popovers().panelPopoversOpen().empty());
}

} // namespace
} // namespace torvel
