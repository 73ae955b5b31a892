// The picker, its face and its menu rendered offscreen: what they say to accessibility, where the
// focus goes, and what a click does.
#include "Torvel/L10n/L10n.h"
#include "Torvel/UsagePicker/UsageAccountPickerModel.h"
#include "TorvelTests/Chrome/ChromeViewHost.h"
#include "Support/EventLoop.h"

#include <QAccessible>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <chrono>

namespace torvel {
namespace {

using namespace std::chrono_literals;
using namespace torvel::testing;

// A fixed clock keeps the ages exact: a reading's age is the distance to this moment, however long
// the test takes.
const TimePoint now = TimePoint{} + 1'800'000'000s;

// Without an age, fetchedAt stays unset, which the menu speaks as "No reading". The id and the
// account key differ on purpose ("a" and "uuid-a"): selections, item names and the log all use the
// id.
UsageCandidate candidate(const std::string& id, const std::string& email, std::optional<std::chrono::seconds> age) {
    AccountMeter meter;
    meter.accountKey = "uuid-" + id;
    meter.email = email;
    if (age) meter.fetchedAt = now - *age;
    return UsageCandidate{id, meter};
}

// A missing item gives null, so the caller's ASSERT_TRUE reports it.
QAccessibleInterface* element(QQuickItem* item) { return item ? QAccessible::queryAccessibleInterface(item) : nullptr; }

// Holds one picker with its model. The model's actions write a line to the log and change nothing
// else, so a test reads from it what a click asked for.
class UsagePickerView : public ChromeViewTest {
protected:
    // Call this once, first in the test: the other helpers dereference host. The candidates, the
    // selection and the clock are set before the QML loads, so the view's first state is already
    // the one under test.
    void make(std::vector<UsageCandidate> candidates, UsageSelection selection) {
        model = std::make_unique<UsageAccountPickerModel>(
            UsageAccountPickerModel::Actions{[this](const std::string& id, bool on) { log.push_back((on ? "tick " : "untick ") + id); },
                                             [this] { log.push_back("clear"); }, [this] { log.push_back("settings"); },
                                             {}, [this](const std::string& id) { log.push_back("forget " + id); }},
            UsageAccountPickerModel::Interaction{});
        model->setCandidates(std::move(candidates));
        model->setSelection(std::move(selection));
        model->setNow(now);
        host = std::make_unique<ViewHost>(QStringLiteral("UsagePicker/UsageAccountPicker.qml"),
                                          QVariantMap{{"model", QVariant::fromValue<QObject*>(model.get())}}, QSize());
    }

    // The menu lives in a window of its own, so its items are looked up from that window's content
    // item and not through host. inMenu dereferences the result unchecked; assert popover() before
    // using it.
    QQuickWindow* popover() const { return host->root()->findChild<QQuickWindow*>("usagePickerPopover"); }
    QQuickItem* inMenu(const QString& name) const { return findItem(popover()->contentItem(), name); }

    // The view holds a plain pointer to the model. Members are destroyed in reverse order, so
    // host, declared after model, goes first; keep them in this order.
    std::unique_ptr<UsageAccountPickerModel> model;
    std::unique_ptr<ViewHost> host;
    std::vector<std::string> log;
};

// With no candidates and nothing selected there is no tick box to start on, so the focus falls to
// Done, and the main-account row, the list and the clear button all stay hidden.
TEST_F(UsagePickerView, speaksItsSelectionAndFoldStateAndOpensTheEmptyMenuOnDone) {
    make({}, UsageSelection{});
    QAccessibleInterface* selector = element(host->item("usageSelectorElement"));
    ASSERT_TRUE(selector);
    EXPECT_EQ(selector->text(QAccessible::Name),
              "Usage. Choose the main account and which accounts appear. No accounts selected.");
    EXPECT_EQ(selector->text(QAccessible::Value), "collapsed");
    EXPECT_DOUBLE_EQ(host->root()->height(), 22) << "the regular face";

    host->click(host->item("usage-account-selector"));
    ASSERT_TRUE(model->isOpen());
    EXPECT_EQ(selector->text(QAccessible::Value), "expanded");
    ASSERT_TRUE(popover());
    EXPECT_TRUE(popover()->isVisible());
    EXPECT_DOUBLE_EQ(inMenu("usagePickerMenu")->width(), 340);
    EXPECT_EQ(model->menuFocus(), "usage-done");
    EXPECT_FALSE(inMenu("usageMainAccountRow")->isVisible()) << "no main-account menu without accounts";
    EXPECT_FALSE(inMenu("usageMenuList")->isVisible());
    EXPECT_TRUE(inMenu("usageMenuEmpty")->isVisible());
    EXPECT_EQ(textOf(inMenu("usageMenuEmpty")), "No usage readings yet.");
    EXPECT_FALSE(inMenu("usage-clear-all")->isVisible());
    QAccessibleInterface* settingsButton = element(inMenu("usage-menu-settings"));
    ASSERT_TRUE(settingsButton);
    EXPECT_EQ(settingsButton->text(QAccessible::Name), "Open Usage settings");
    host->grab(QStringLiteral("UsagePickerFace"));

    // The press goes through the accessibility action, as a screen reader would do it, instead of
    // a mouse click. It must close the menu as well as report "settings" exactly once.
    settingsButton->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    host->settle();
    EXPECT_FALSE(model->isOpen());
    EXPECT_EQ(log, (std::vector<std::string>{"settings"}));
}

// Ann's reading is exactly 600 s old and is spoken without an age; Bob's, one second older, gets
// "10 m ago", since 601 s holds ten whole minutes. The pair pins the boundary, so changing either
// number loses it. The selection also names two ids that no candidate has, which gives the "2
// selected accounts" sentence.
TEST_F(UsagePickerView, listsEveryAccountWithItsFactsAndStartsOnTheFirstTickBox) {
    make({candidate("a", "ann@x.io", 600s), candidate("b", "bob@x.io", 601s), candidate("c", "cat@x.io", std::nullopt)},
         UsageSelection::make(true, {"b", "gone1", "gone2"}, std::nullopt));
    host->click(host->item("usage-account-selector"));
    ASSERT_TRUE(popover() && popover()->isVisible());
    EXPECT_EQ(model->menuFocus(), "usage-tick-a");
    EXPECT_TRUE(inMenu("usageMainAccountRow")->isVisible());

    const struct {
        const char* tick;
        QString spoken;
        bool checked;
    } rows[] = {
        {"usage-tick-a", "Show meters for Claude · ann@x.io.", false},
        {"usage-tick-b", "Show meters for Claude · bob@x.io. Reading: 10 m ago", true},
        {"usage-tick-c", "Show meters for Claude · cat@x.io. No reading", false},
    };
    // Role, name and checked state are read through accessibility, so the test sees what a screen
    // reader gets and not the properties of the QML item.
    for (const auto& row : rows) {
        QAccessibleInterface* tick = element(inMenu(row.tick));
        ASSERT_TRUE(tick) << row.tick;
        EXPECT_EQ(tick->role(), QAccessible::CheckBox) << row.tick;
        EXPECT_EQ(tick->text(QAccessible::Name), row.spoken) << row.tick;
        EXPECT_EQ(tick->state().checked, row.checked) << row.tick;
    }
    // The sentence may stand in any of the collected items, so the test scans them all instead of
    // relying on a position.
    std::vector<QQuickItem*> summary;
    collectItems(inMenu("usageMenuSummary"), QString(), summary);
    const QString missing = QStringLiteral(
        "2 selected accounts are not in this list. We keep them selected in case fresh data returns.");
    bool saysMissing = false;
    for (QQuickItem* line : summary) saysMissing = saysMissing || textOf(line) == missing;
    EXPECT_TRUE(saysMissing);
    EXPECT_TRUE(inMenu("usage-clear-all")->isVisible());

    host->hover(host->item("usage-account-selector"));
    EXPECT_TRUE(model->isHovered());
    // The picture is saved for looking at; no check reads it.
    const QImage menu = popover()->grabWindow();
    menu.save(QDir(artefactFolder()).filePath(QStringLiteral("UsagePickerMenu.png")));

    // The click lands 4 px inside the item's top left corner, mapped to scene coordinates because
    // clickAt aims at the popover window. Comparing the whole log also proves that opening the
    // menu and hovering reported nothing.
    clickAt(*popover(), inMenu("usage-tick-a")->mapToScene(QPointF(4, 4)));
    host->settle();
    EXPECT_EQ(log, (std::vector<std::string>{"tick a"}));
    clickAt(*popover(), inMenu("usage-clear-all")->mapToScene(QPointF(4, 4)));
    host->settle();
    EXPECT_EQ(log.back(), "clear");
    clickAt(*popover(), inMenu("usage-menu-done")->mapToScene(QPointF(4, 4)));
    host->settle();
    EXPECT_FALSE(model->isOpen());
}

// The long address is there to make a label wider than a short list would hold; with short ones
// the width check would prove little.
TEST_F(UsagePickerView, theMainAccountListIsDarkAndHoldsEachLabelWhole) {
    make({candidate("a", "annabelle.longname@example-company.io", 600s), candidate("b", "bob@x.io", 601s)},
         UsageSelection::make(true, {"a", "b"}, std::nullopt));
    host->click(host->item("usage-account-selector"));
    ASSERT_TRUE(popover() && popover()->isVisible());
    QQuickItem* box = inMenu("usage-main-account");
    ASSERT_TRUE(box);
    QMetaObject::invokeMethod(box, "forceActiveFocus");
    QObject* list = box->property("popup").value<QObject*>();
    ASSERT_TRUE(list);
    list->setProperty("visible", true);
    // In Qt Quick Controls, opened turns true once the popup has finished opening, later than
    // visible. Measuring or grabbing before that could catch a list still in transition.
    ASSERT_TRUE(runEventLoopUntil([&] { return list->property("opened").toBool(); }, 10)) << "the list opens";
    host->settle();
    std::vector<QQuickItem*> options;
    collectItems(popover()->contentItem(), QStringLiteral("usageMainAccountOption"), options);
    ASSERT_FALSE(options.empty()) << "the list shows its rows";
    // implicitWidth is the room a row's content asks for, whatever width it was given, so a label
    // that had to be cut shows up as wider than the list. The half pixel allows for rounding.
    const double listWidth = list->property("width").toDouble();
    for (QQuickItem* option : options) {
        EXPECT_EQ(option->property("font").value<QFont>().pixelSize(), 11) << "in the box's own type";
        EXPECT_LE(option->implicitWidth(), listWidth + 0.5) << textOf(option).toStdString();
    }
    const QImage image = popover()->grabWindow();
    image.save(QDir(artefactFolder()).filePath(QStringLiteral("UsagePickerMainAccountList.png")));
    // Samples the last row 2 px from its left edge at half height, to hit the ground and not the
    // text. The grabbed image counts device pixels, so the point is scaled: at a ratio of 2, (12,
    // 50) is read at (24, 100). Lightness runs from 0 to 255.
    const QPoint inside = options.back()->mapToScene(QPointF(2, options.back()->height() / 2)).toPoint();
    const QColor ground = image.pixelColor(inside * image.devicePixelRatio());
    EXPECT_LT(ground.lightness(), 80) << "dark, as the popover around it: " << describe(ground);
    list->setProperty("visible", false);
}

// The header switches to compact after the view has loaded, so the face has to follow the model
// live, from the regular 22 down to 15.
TEST_F(UsagePickerView, theCompactFaceIsSmaller) {
    make({}, UsageSelection{});
    model->setCompactHeader(true);
    host->settle();
    EXPECT_DOUBLE_EQ(host->root()->height(), 15);
    EXPECT_DOUBLE_EQ(host->item("usagePickerDial")->width(), 12);
}

} // namespace
} // namespace torvel
