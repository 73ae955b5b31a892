// A footer row, a window reading and the settings' account rows rendered offscreen.
#include "Torvel/L10n/L10nPanelStrings.h"
#include "Torvel/UsagePanel/UsageDetailsCenter.h"
#include "Torvel/UsagePanel/UsageHeaderFont.h"
#include "Torvel/UsagePanel/UsagePanelValues.h"
#include "Torvel/UsagePicker/UsageAccountRowsValues.h"
#include "TorvelTests/Chrome/ChromeViewHost.h"

#include "TorvelCore/Theme/TorvelTheme.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <chrono>

namespace torvel {
namespace {

using namespace std::chrono_literals;
using namespace torvel::testing;

const TimePoint now = TimePoint{} + 1'800'000'000s;

UsageTimeContext utc() {
    UsageTimeContext context;
    context.timeZone = "UTC";
    return context;
}

// Builds readings with gaps: no five-hour figure leaves that window unset, the weekly window is
// unset in each case, and no age leaves the fetch time unset. The default age of 60 seconds counts
// as fresh, 3 hours as stale.
AccountMeter meter(std::optional<std::int64_t> fiveHourUsed, std::optional<std::chrono::seconds> age = 60s) {
    AccountMeter m;
    m.accountKey = "uuid-ann";
    m.email = "ann@x.io";
    m.tierLabel = "max";
    m.environmentDirs = {"/home/u/.claude"};
    if (age) m.fetchedAt = now - *age;
    RateWindows windows;
    if (fiveHourUsed) windows.fiveHour = RateWindow{*fiveHourUsed, now + 3600s, 300};
    m.windows = windows;
    return m;
}

// Takes remaining figures, so 42 used is shown as 58%. The id acct becomes part of the object
// names that the tests look up.
QVariantMap rowValues(const AccountMeter& m) {
    const L10nPanelStrings strings;
    const AccountMeterDisplay display =
        AccountMeterDisplay::make(m, now, strings, UsageDisplayValue::remaining, false, false, utc());
    return UsagePanelValues::account("acct", display, strings, UsageHeaderFont::shared());
}

QVariantMap rowProperties(const AccountMeter& m) {
    return {{"accountID", QStringLiteral("acct")}, {"display", rowValues(m)}};
}

// Passes a missing item on as a null interface, so the tests can assert on the result.
QAccessibleInterface* element(QQuickItem* item) { return item ? QAccessible::queryAccessibleInterface(item) : nullptr; }

class UsageAccountRowView : public ChromeViewTest {
protected:
    // The open drawer is process-wide state and would carry over into the next test.
    void TearDown() override { UsageDetailsCenter::shared().close(); }
};

TEST_F(UsageAccountRowView, speaksEachBlocksFigureOrItsMissingReadingWithTheDrawersFoldState) {
    ViewHost host(QStringLiteral("UsagePicker/UsageAccountRow.qml"), rowProperties(meter(42)), QSize(420, 60));
    // Both blocks contain an element with this name, so the search starts inside the block and not
    // at the row.
    QAccessibleInterface* five = element(findItem(host.item("usage-block-acct-fiveHour"), "usageBlockElement"));
    QAccessibleInterface* week = element(findItem(host.item("usage-block-acct-week"), "usageBlockElement"));
    ASSERT_TRUE(five && week);
    EXPECT_EQ(five->text(QAccessible::Name), "5-hour limit details");
    EXPECT_EQ(five->text(QAccessible::Value), "58% left, collapsed");
    EXPECT_EQ(week->text(QAccessible::Name), "Weekly limit details");
    // The meter has no weekly window, but the block still exists, can be opened and speaks its
    // fold state.
    EXPECT_EQ(week->text(QAccessible::Value), "No reading, collapsed");

    UsageDetailsCenter& details = UsageDetailsCenter::shared();
    host.click(host.item("usage-block-acct-fiveHour"));
    EXPECT_EQ(details.open(), (UsageDetailsKey{"acct", UsageWindowKind::fiveHour}));
    EXPECT_EQ(five->text(QAccessible::Value), "58% left, expanded");
    EXPECT_TRUE(findItem(host.item("usage-block-acct-fiveHour"), "usageBlockHighlight")->isVisible());
    EXPECT_FALSE(findItem(host.item("usage-block-acct-week"), "usageBlockHighlight")->isVisible());

    // The weekly block takes the drawer over in one step.
    week->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    host.settle();
    // The press came through the accessibility action instead of a click, so the path a screen
    // reader uses is covered too. The center holds one key, so opening the week also folds the
    // five-hour block.
    EXPECT_EQ(details.open(), (UsageDetailsKey{"acct", UsageWindowKind::week}));
    EXPECT_EQ(five->text(QAccessible::Value), "58% left, collapsed");
    EXPECT_TRUE(findItem(host.item("usage-block-acct-week"), "usageBlockHighlight")->isVisible());

    // Escape in a block closes whichever drawer is open, another account's too.
    details.setOpen(UsageDetailsKey{"other", UsageWindowKind::fiveHour});
    host.settle();
    // With another account's key open, neither block of this row is expanded, yet its Escape must
    // still clear the center.
    EXPECT_EQ(week->text(QAccessible::Value), "No reading, collapsed");
    // Emits the block's signal directly, so no window focus or key event is needed.
    QMetaObject::invokeMethod(host.item("usage-block-acct-week"), "escaped");
    EXPECT_EQ(details.open(), std::nullopt);
    EXPECT_GE(host.root()->height(), 52);
    host.grab(QStringLiteral("UsageAccountRow"));
}

TEST_F(UsageAccountRowView, showsTheBadgeInCapitalsAndFadesIdentityButNotStatusLinesWhenStale) {
    // Three hours is old enough to fade the name, badge and mark to 0.8, while the status line
    // stays at 1.
    AccountMeter old = meter(42, 3h);
    ViewHost host(QStringLiteral("UsagePicker/UsageAccountRow.qml"), rowProperties(old), QSize(420, 80));
    EXPECT_EQ(textOf(host.item("usagePlanBadgeText")), "MAX");
    EXPECT_TRUE(host.item("usageRowBadge")->isVisible());
    EXPECT_DOUBLE_EQ(host.item("usageRowName")->opacity(), 0.8);
    EXPECT_DOUBLE_EQ(host.item("usageRowBadge")->opacity(), 0.8);
    EXPECT_DOUBLE_EQ(host.item("usageRowMark")->opacity(), 0.8);
    QQuickItem* status = host.item("usageRowStatusLine");
    ASSERT_TRUE(status);
    EXPECT_DOUBLE_EQ(status->opacity(), 1);
    EXPECT_EQ(host.root()->objectName(), "usage-account-acct");

    AccountMeter fresh = meter(42);
    fresh.tierLabel = "";
    host.set("display", rowValues(fresh));
    EXPECT_FALSE(host.item("usageRowBadge")->isVisible()) << "an empty plan shows no badge";
    EXPECT_DOUBLE_EQ(host.item("usageRowName")->opacity(), 1);
}

TEST_F(UsageAccountRowView, thePointerStaysOnTheBlockItEnteredLastAndAnOpenBlockNeverLooksHovered) {
    ViewHost host(QStringLiteral("UsagePicker/UsageAccountRow.qml"), rowProperties(meter(42)), QSize(420, 60));
    QQuickItem* five = host.item("usage-block-acct-fiveHour");
    QQuickItem* week = host.item("usage-block-acct-week");
    QMetaObject::invokeMethod(five, "pointerEntered");
    QMetaObject::invokeMethod(week, "pointerEntered");
    // The leave of the first block arrives after the second was entered. It must clear the hover
    // only if its own block still has it, otherwise no block would be hovered while the pointer is
    // over the week.
    QMetaObject::invokeMethod(five, "pointerLeft");
    host.settle();
    EXPECT_FALSE(five->property("hovered").toBool());
    EXPECT_TRUE(week->property("hovered").toBool()) << "the late leave of the five-hour block";
    // The pointer is still over the week here; being open is what switches the hovered look off.
    UsageDetailsCenter::shared().setOpen(UsageDetailsKey{"acct", UsageWindowKind::week});
    host.settle();
    EXPECT_FALSE(week->property("hovered").toBool());
}

using UsageWindowReadingView = ChromeViewTest;

TEST_F(UsageWindowReadingView, drawsTheFigureBesideTheRingOnlyWhenTheRingCannotHoldIt) {
    const L10nPanelStrings strings;
    const AccountMeterDisplay display =
        AccountMeterDisplay::make(meter(42), now, strings, UsageDisplayValue::remaining, false, false, utc());
    const QVariantMap value = UsagePanelValues::window(display, display.fiveHourWindow, strings, UsageHeaderFont::shared());
    ViewHost host(QStringLiteral("UsagePicker/UsageWindowReading.qml"),
                  {{"value", value}, {"ringPalette", QStringLiteral("settingsDark")}, {"stale", true}}, QSize(200, 40));
    // 58% fits inside the ring, so the text beside it would show the same figure twice.
    EXPECT_FALSE(host.item("usageReadingFigure")->isVisible());
    EXPECT_EQ(textOf(host.item("usageReadingCaption")), QString::fromStdString(display.fiveHourWindow.settingsLabel));
    EXPECT_DOUBLE_EQ(host.item("usageReadingCaption")->opacity(), 1) << "the settings never fade";
    EXPECT_TRUE(near(host.item("usageReadingReset")->property("color").value<QColor>(),
                     qColor(TorvelTheme::usageSettingsNumberDark)));
    EXPECT_FALSE(host.item("usageChevron")->isVisible()) << "no drawer, no chevron";

    // The palette decides more than colours: with panel the stale reading fades and the caption
    // comes from panelLabel instead of settingsLabel.
    host.set("ringPalette", QStringLiteral("panel"));
    EXPECT_DOUBLE_EQ(host.item("usageReadingCaption")->opacity(), 0.8);
    EXPECT_EQ(textOf(host.item("usageReadingCaption")), QString::fromStdString(display.fiveHourWindow.panelLabel));

    // A figure too wide for the ring moves beside it.
    QVariantMap wide = value;
    // Nested variant maps are copies, so the changed one has to be put back level by level: panel
    // into ring, ring into the value.
    QVariantMap rings = wide["ring"].toMap();
    QVariantMap panel = rings["panel"].toMap();
    // Forces the case by its flag, without needing a figure that is really too wide.
    panel["numberInside"] = false;
    rings["panel"] = panel;
    wide["ring"] = rings;
    host.set("value", wide);
    EXPECT_TRUE(host.item("usageReadingFigure")->isVisible());
    EXPECT_EQ(textOf(host.item("usageReadingFigure")), "58%");
    EXPECT_DOUBLE_EQ(host.item("usageReadingFigure")->opacity(), 0.8) << "a stale, cool figure";
}

using UsageAccountRowsView = ChromeViewTest;

TEST_F(UsageAccountRowsView, showsAWindowRowPerReadingOrWhyThereIsNoneThenTokensAndNotes) {
    // At 601 seconds the reading is old enough for the age note, which shows whole minutes: 601 /
    // 60 gives 10.
    AccountMeter counted = meter(42, 601s);
    counted.tokensCounted = true;
    // 1500 and 2000 are shown as 1.5K and 2K. No other tokens are filled in, so the second pair
    // reads 0 / 0.
    counted.fiveHourTokens.inputTokens = 1500;
    counted.fiveHourTokens.outputTokens = 2000;
    ViewHost host(QStringLiteral("UsagePicker/UsageAccountRows.qml"),
                  {{"values", UsageAccountRowsValues::make(counted, now, utc(), false, false)}, {"width", 360}},
                  QSize());
    EXPECT_EQ(host.items("usageWindowRow").size(), 1u) << "only the five-hour window has a reading";
    EXPECT_FALSE(host.item("usageLimitsAbsent")->isVisible());
    const std::vector<QQuickItem*> tokens = host.items("usageTokenValue");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(textOf(tokens[0]), "1.5K / 2K");
    EXPECT_EQ(textOf(tokens[1]), "0 / 0");
    const std::vector<QQuickItem*> notes = host.items("usageAccountNote");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(textOf(notes[0]), "Read 10 m ago — refreshes while a session for this account is active.");
    QAccessibleInterface* window = element(host.item("usageHelpControl"));
    ASSERT_TRUE(window);
    // Builds the values again with the same inputs, so the expected sentence follows the wording
    // in use.
    EXPECT_EQ(window->text(QAccessible::Name), UsageAccountRowsValues::make(counted, now, utc(), false, false)["windows"]
                                                   .toList()[0].toMap()["spoken"].toString())
        << "the window speaks its own sentence";
    EXPECT_GE(host.item("usageWindowRow")->height(), 58);
    host.grab(QStringLiteral("UsageAccountRows"));

    AccountMeter codex = meter(std::nullopt);
    codex.provider = MeterProvider::codex;
    // Three reasons for having no limits. The provider picks the first sentence; for the others
    // the bridge flag, the last argument of make, decides between asking to turn it on and waiting
    // for a session.
    const struct {
        const char* name;
        AccountMeter meter;
        bool bridgeOn;
        QString note;
    } absent[] = {
        {"Codex", codex, false, "No limit reported yet."},
        {"Claude, bridge off", meter(std::nullopt), false,
         "Turn on «Read usage from Claude Code's status line» to see the 5-hour and weekly meters."},
        {"Claude, bridge on", meter(std::nullopt), true,
         "No limits yet. Claude Code sends them on Pro and Max plans while a session runs."},
    };
    for (const auto& c : absent) {
        // Reuses the host that just showed a window and tokens, so this also proves that the old
        // rows are removed.
        host.set("values", UsageAccountRowsValues::make(c.meter, now, utc(), false, c.bridgeOn));
        EXPECT_TRUE(host.items("usageWindowRow").empty()) << c.name;
        EXPECT_EQ(textOf(host.item("usageLimitsAbsent")), c.note) << c.name;
        EXPECT_TRUE(host.items("usageTokenValue").empty()) << c.name << ": tokens not counted";
    }
}

TEST_F(UsageAccountRowsView, windowRowsTakeTheDarkPaletteOnADarkWindowColour) {
    // The palette belongs to the whole application, so it is put back at the end for the tests
    // that follow.
    const QPalette saved = QGuiApplication::palette();
    const struct {
        QColor window;
        ThemeColor caption;
    } cases[] = {{QColor(30, 30, 30), TorvelTheme::usageSettingsCaptionDark},
                 {QColor(240, 240, 240), TorvelTheme::usageSettingsCaptionLight}};
    for (const auto& c : cases) {
        QPalette palette = saved;
        palette.setColor(QPalette::Window, c.window);
        QGuiApplication::setPalette(palette);
        // Built after the palette is set, and anew for each case, so the rows start out with the
        // window colour under test.
        ViewHost host(QStringLiteral("UsagePicker/UsageAccountRows.qml"),
                      {{"values", UsageAccountRowsValues::make(meter(42), now, utc(), false, false)}, {"width", 300}},
                      QSize());
        const QColor caption = host.item("usageReadingCaption")->property("color").value<QColor>();
        EXPECT_TRUE(near(caption, qColor(c.caption))) << describe(caption);
    }
    QGuiApplication::setPalette(saved);
}

TEST(UsageAccountRowsValues, usedFiguresFollowTheSwitchAndTheTokensDoNot) {
    AccountMeter counted = meter(42);
    counted.tokensCounted = true;
    // The two calls differ only in the fourth argument: false gives what is left, 100 - 42 = 58,
    // and true gives the 42 used.
    const QVariantMap left = UsageAccountRowsValues::make(counted, now, utc(), false, false);
    const QVariantMap used = UsageAccountRowsValues::make(counted, now, utc(), true, false);
    EXPECT_EQ(left["windows"].toList()[0].toMap()["percentageText"].toString(), "58%");
    EXPECT_EQ(used["windows"].toList()[0].toMap()["percentageText"].toString(), "42%");
    // Token counts have no used or left form, so the switch must leave them equal.
    EXPECT_EQ(left["tokens"], used["tokens"]);
}

} // namespace
} // namespace torvel
