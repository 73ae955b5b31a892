/*
 * Drives the reminder controls of one drawn session card and checks both ends: the due time kept
 * in the store and what the card shows of it. The fixture puts a card in a store, builds a model
 * on it and hands that model to an offscreen QML host. The tests then act through menu rows,
 * clicks, typed fields or accessibility actions, let the host settle and read the items. The
 * store's clock moves only when a test advances it, so due times can be compared as exact offsets.
 */
#include "Torvel/Card/Views/SessionCardModel.h"
#include "Torvel/Done/Reminders.h"
#include "Torvel/Store/Records/JumpRecords.h"
#include "Torvel/Done/CardEngagement.h"
#include "Torvel/Store/Popovers/Popovers.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include "Support/ProcessTimeZone.h"
#include "TorvelTests/Chrome/ChromeViewHost.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using testing::findItem;
using testing::near;
using testing::qColor;
using testing::textOf;
using testing::ViewHost;

// A card of a store on a fixed clock (Friday 2025-01-31 09:05 UTC), drawn offscreen in a UTC process.
class SessionCardReminderViews : public testing::ChromeViewTest {
protected:
    // The order matters: the card has to be in the store before a model is made for its id, and
    // the model has to exist before the host, which receives it as a raw pointer.
    void SetUp() override {
        ChromeViewTest::SetUp();
        fixture.addCard("s1").status = AgentActivity::idle;
        store.setSessions(store.sessionMap());
        model = std::make_unique<SessionCardModel>(appState, "s1", SessionCardPresentation::Placement{});
        host = std::make_unique<ViewHost>(QStringLiteral("Card/SessionCard.qml"),
                                          QVariantMap{{"model", QVariant::fromValue(model.get())}}, QSize());
    }

    // The offset counts from the fixture's current time, so after an advance the same number of
    // seconds names a later moment.
    TimePoint in(double seconds) const { return addingSeconds(fixture.now, seconds); }
    // The card is looked up afresh on each call, so an expectation sees the store's present state
    // and not an older copy.
    const SessionSnapshot& card() const { return store.sessionMap().at("s1"); }
    // A function that returns a value can't use ASSERT, so a missing item is recorded as a failure
    // and null goes back to the caller.
    QQuickItem* required(const char* name) const {
        QQuickItem* found = host->item(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    // Whether any pixel of the item's frame shows the colour, as a thin glyph may cover few.
    bool drawsColour(const QImage& image, const char* item, const QColor& colour) const {
        QQuickItem* seat = required(item);
        // The item's frame is mapped to scene coordinates, and these then serve directly as pixel
        // positions in the grabbed image.
        const QRectF frame = seat->mapRectToScene(QRectF(0, 0, seat->width(), seat->height()));
        for (int y = int(frame.top()); y < int(frame.bottom()); ++y) {
            for (int x = int(frame.left()); x < int(frame.right()); ++x) {
                if (near(image.pixelColor(x, y), colour, 24)) return true;
            }
        }
        return false;
    }

    // Members are built in this order and destroyed in reverse. The zone comes first so that it is
    // in place before the store exists, and the references below need the fixture built before
    // them.
    testing::ProcessTimeZone zone{"UTC"};
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    AppState& appState = fixture.appState();
    std::unique_ptr<SessionCardModel> model;
    // The host is declared after the model and so is destroyed first, which keeps its QML from
    // outliving the model it points to.
    std::unique_ptr<ViewHost> host;
};

TEST_F(SessionCardReminderViews, aSetReminderTintsTheClockAndTheRemoveCrossClearsARungOne) {
    QQuickItem* clock = required("reminderClock");
    EXPECT_TRUE(clock->isVisible());
    EXPECT_EQ(clock->property("tip").toString(), QStringLiteral("Remind me"));
    // The tint has to be absent before a reminder is set, or finding it afterwards would prove
    // nothing.
    EXPECT_FALSE(drawsColour(host->grab(QStringLiteral("SessionCard-reminder-none")), "reminderSeat",
                             qColor(TorvelTheme::reminderSet)));

    // The preset counts minutes: 5 × 60 = 300 seconds, and 09:05 plus that gives the 09:10 in the
    // tip.
    model->chooseReminderRow(ReminderMenuModel::Preset{5});
    host->settle();
    EXPECT_EQ(card().reminderDueAt, in(300));
    EXPECT_EQ(clock->property("tip").toString(), QStringLiteral("Reminder · 09:10"));
    EXPECT_TRUE(drawsColour(host->grab(QStringLiteral("SessionCard-reminder-set")), "reminderSeat",
                            qColor(TorvelTheme::reminderSet)));
    EXPECT_FALSE(required("reminderLine")->isVisible()) << "the line waits for the ring";

    // The clock is moved exactly onto the due time and the reminder step is run by hand. A
    // reminder therefore rings at its due moment, not just after it.
    fixture.advance(300);
    store.reminders().runReminderStep(fixture.now);
    model->setHovered(true);
    host->settle();
    EXPECT_TRUE(card().reminderHasRung());
    EXPECT_TRUE(required("reminderLine")->isVisible());
    EXPECT_EQ(textOf(required("reminderLineText")), QStringLiteral("Reminder · 09:10"));
    QQuickItem* cross = required("removeReminder");
    EXPECT_TRUE(cross->isVisible());
    EXPECT_TRUE(drawsColour(host->grab(QStringLiteral("SessionCard-reminder-rung")), "reminderSeat",
                            qColor(TorvelTheme::reminderSet)))
        << "a rung reminder keeps its colour";

    host->click(cross);
    host->settle();
    EXPECT_FALSE(card().reminderIsSet());
    EXPECT_FALSE(required("reminderLine")->isVisible());
    EXPECT_FALSE(cross->isVisible());
    EXPECT_EQ(clock->property("tip").toString(), QStringLiteral("Remind me"));
    EXPECT_TRUE(store.jumpRecords().failures().empty()) << "the cross's click is not a tap on the card";
}

TEST_F(SessionCardReminderViews, theTimePopoverOpensOnTheNextFullHourAndSetsWhatWasTyped) {
    model->chooseReminderRow(ReminderMenuModel::AtATime{});
    host->settle();
    // The popover is a window of its own, so it is found through the object tree and its fields
    // through that window's content item.
    auto* window = qobject_cast<QQuickWindow*>(host->root()->findChild<QObject*>(QStringLiteral("reminderTimeWindow")));
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    QQuickItem* fields = findItem(window->contentItem(), QStringLiteral("reminderTimePopover"));
    ASSERT_TRUE(fields) << "the window holds the time's fields";
    // At 09:05 the next full hour is 10:00. The hour reads 10 on a twelve-hour and a
    // twenty-four-hour clock alike, so this needs no case for either.
    EXPECT_EQ(fields->property("hour").toString(), QStringLiteral("10")) << "seeded from the card";
    EXPECT_GT(window->width(), 100) << "the window takes the fields' size";
    EXPECT_EQ(store.popovers().panelPopoversOpenCount(), 1);
    EXPECT_EQ(store.cardEngagement().engagedCardIds(), std::set<std::string>{"s1"});
    EXPECT_EQ(model->property("reminderMinute").toString(), QStringLiteral("00"));
    const bool twelveHours = model->property("reminderTwelveHourClock").toBool();
    EXPECT_EQ(model->property("reminderHour").toString(), QStringLiteral("10"));
    EXPECT_FALSE(model->property("reminderIsPM").toBool());

    // An hour that is no number makes the commit do nothing: the popover stays open and no
    // reminder is stored.
    model->setProperty("reminderHour", QStringLiteral("seven"));
    model->commitReminderTime();
    EXPECT_TRUE(model->reminderTimeShown()) << "a time that does not read keeps the popover";
    EXPECT_FALSE(card().reminderIsSet());

    // Half past two is typed as 2 with PM or as 14, whichever clock the model reports. PM is set
    // in both cases, so on the twenty-four-hour clock it must not add twelve hours to 14.
    model->setProperty("reminderHour", twelveHours ? QStringLiteral("2") : QStringLiteral("14"));
    model->setProperty("reminderIsPM", true);
    model->setProperty("reminderMinute", QStringLiteral("30"));
    model->commitReminderTime();
    host->settle();
    EXPECT_FALSE(model->reminderTimeShown());
    EXPECT_FALSE(window->isVisible());
    // From 09:05 to 14:30 is 5 hours and 25 minutes.
    EXPECT_EQ(card().reminderDueAt, in(5 * 3600 + 25 * 60));
    EXPECT_EQ(store.popovers().panelPopoversOpenCount(), 0);
    EXPECT_TRUE(store.popovers().panelPopoverClosedByItsVerb());

    // A commit leaves panelPopoverClosedByItsVerb true and a cancel leaves it false, so the two
    // ways of closing can be told apart afterwards.
    model->chooseReminderRow(ReminderMenuModel::AtATime{});
    model->cancelReminderTime();
    EXPECT_FALSE(model->reminderTimeShown());
    EXPECT_FALSE(store.popovers().panelPopoverClosedByItsVerb());
    EXPECT_EQ(card().reminderDueAt, in(5 * 3600 + 25 * 60)) << "cancelling stores nothing";
}

TEST_F(SessionCardReminderViews, theCardsAccessibilityActionsSetAndRemoveReminders) {
    // The names are read again on each call because setting a reminder changes the list, and an
    // index from before could then point at another action. Matching by prefix copes with the name
    // that ends in a clock time. The result is -1 when nothing matches.
    const auto actionIndex = [&](const QString& text) {
        const QStringList names = model->property("accessibilityActions").toStringList();
        for (int i = 0; i < names.size(); ++i) {
            if (names[i].startsWith(text)) return i;
        }
        return -1;
    };
    ASSERT_GE(actionIndex(QStringLiteral("Remind me in 30 minutes")), 0);
    ASSERT_GE(actionIndex(QStringLiteral("Remind me tomorrow at ")), 0);
    model->runAccessibilityAction(actionIndex(QStringLiteral("Remind me in 30 minutes")));
    EXPECT_EQ(card().reminderDueAt, in(1800));
    ASSERT_GE(actionIndex(QStringLiteral("Remove reminder")), 0);
    model->runAccessibilityAction(actionIndex(QStringLiteral("Remove reminder")));
    EXPECT_FALSE(card().reminderIsSet());
}

} // namespace
} // namespace torvel
