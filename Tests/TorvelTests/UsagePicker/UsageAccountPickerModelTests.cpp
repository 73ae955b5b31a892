// The picker's states, its coordinator calls and focus returns, and the menu's actions and focus.
#include "Torvel/L10n/L10n.h"
#include "Torvel/UsagePanel/UsageInteractionCoordinator.h"
#include "Torvel/UsagePicker/UsageAccountPickerModel.h"

#include "Support/TemporarySettings.h"

#include <QCoreApplication>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <chrono>

namespace torvel {
namespace {

using namespace std::chrono_literals;
using namespace torvel::testing;

const TimePoint now = TimePoint{} + 1'800'000'000s;

// Only bob is built with signedInNowhere set, and his row is the one a later test expects to be
// forgettable.
UsageCandidate candidate(const std::string& id, const std::string& email, bool signedInNowhere = false) {
    AccountMeter meter;
    meter.accountKey = "uuid-" + id;
    meter.email = email;
    meter.fetchedAt = now - 60s;
    meter.signedInNowhere = signedInNowhere;
    return UsageCandidate{id, meter};
}

// A creator that applies every choice the way the store does and hands the result back in.
struct Creator {
    std::vector<UsageCandidate> candidates;
    UsageSelection selection;
    std::vector<std::string> log;
    // Holds (owner, open) pairs. A release is stored as false just like a close, so the list shows
    // that an owner was let go but not by which call.
    std::vector<std::pair<UUID, bool>> coordinator;
    // Has to be set before an action runs: the callbacks below use it unchecked. It is not owned.
    UsageAccountPickerModel* model = nullptr;

    // Each callback except the settings one changes the selection and pushes it back into the
    // model before returning, so a test can read the model's new state directly after the call.
    // The lambdas hold this Creator's address, so it must outlive the model.
    UsageAccountPickerModel::Actions actions() {
        return {[this](const std::string& id, bool on) {
                    log.push_back((on ? "tick " : "untick ") + id);
                    selection.set(id, on);
                    model->setSelection(selection);
                },
                [this] {
                    log.push_back("clear");
                    selection.clear();
                    model->setSelection(selection);
                },
                [this] { log.push_back("settings"); },
                [this](const std::optional<std::string>& id) {
                    log.push_back("main " + id.value_or("none"));
                    selection.setMain(id);
                    model->setSelection(selection);
                },
                [this](const std::string& id) {
                    log.push_back("forget " + id);
                    // The id leaves both the selection and the candidates; left in the selection
                    // it would be counted as a selected account without a list entry.
                    selection.forget({id});
                    std::erase_if(candidates, [&](const UsageCandidate& c) { return c.id == id; });
                    model->setCandidates(candidates);
                    model->setSelection(selection);
                }};
    }
    UsageAccountPickerModel::Interaction interaction() {
        return {[this](const UUID& owner, bool open) { coordinator.emplace_back(owner, open); },
                [this](const UUID& owner) { coordinator.emplace_back(owner, false); }};
    }
};

class UsageAccountPicker : public ::testing::Test {
protected:
    // The texts compared below are English, so the language is set first. The model takes its
    // callbacks from the creator, which then gets the model's address; only after that is data
    // pushed in. Accounts a and c start selected, with no main account.
    void SetUp() override {
        L10n::shared().setLanguage("en");
        creator.candidates = {candidate("a", "ann@x.io"), candidate("b", "bob@x.io", true), candidate("c", "cat@x.io")};
        creator.selection = UsageSelection::make(true, {"a", "c"}, std::nullopt);
        model = std::make_unique<UsageAccountPickerModel>(creator.actions(), creator.interaction());
        creator.model = model.get();
        model->setCandidates(creator.candidates);
        model->setSelection(creator.selection);
        model->setNow(now);
        QObject::connect(model.get(), &UsageAccountPickerModel::focusSelectorRequested, [this] { ++focusReturns; });
    }

    // The focus return is queued rather than sent at once; this lets it arrive.
    static void drain() { QCoreApplication::processEvents(); }

    TemporarySettings settings;
    // Members are destroyed in reverse order, so the model goes before the creator its callbacks
    // point to.
    Creator creator;
    std::unique_ptr<UsageAccountPickerModel> model;
    int focusReturns = 0;
};

TEST_F(UsageAccountPicker, opensAndClosesThroughTheCoordinatorAndGivesTheFocusBackAfterTheEvent) {
    model->appeared();
    EXPECT_EQ(model->selectorValue(), "collapsed");
    model->activate();
    EXPECT_TRUE(model->isOpen());
    EXPECT_EQ(model->selectorValue(), "expanded");
    ASSERT_EQ(creator.coordinator.size(), 1u);
    EXPECT_EQ(creator.coordinator[0], std::make_pair(model->owner(), true));

    model->activate();
    EXPECT_FALSE(model->isOpen());
    EXPECT_EQ(creator.coordinator.back(), std::make_pair(model->owner(), false));
    EXPECT_EQ(focusReturns, 0) << "the focus comes back only after the current event";
    drain();
    EXPECT_EQ(focusReturns, 1);

    // Gone before the deferred return runs: nothing takes the focus.
    model->activate();
    // Queues a focus return like the close above, and disappeared then has to cancel it, so the
    // count stays at 1.
    model->close(true);
    model->disappeared();
    drain();
    EXPECT_EQ(focusReturns, 1);
}

TEST_F(UsageAccountPicker, settingsResetAndDisappearingCloseWithoutTakingTheFocus) {
    // Each case names a way to close the open picker and the actions it may log; only opening the
    // settings logs one.
    const struct {
        const char* name;
        std::function<void(UsageAccountPickerModel&)> close;
        std::vector<std::string> log;
    } cases[] = {
        {"Usage settings", [](UsageAccountPickerModel& m) { m.openSettings(); }, {"settings"}},
        {"coordinator reset", [](UsageAccountPickerModel& m) { m.coordinatorReset(); }, {}},
        {"disappearing", [](UsageAccountPickerModel& m) { m.disappeared(); }, {}},
    };
    for (const auto& c : cases) {
        model->appeared();
        // Both lists are cleared per case, so exactly two coordinator entries are expected: the
        // opening and one release.
        creator.log.clear();
        creator.coordinator.clear();
        model->activate();
        c.close(*model);
        drain();
        EXPECT_FALSE(model->isOpen()) << c.name;
        EXPECT_EQ(focusReturns, 0) << c.name;
        EXPECT_EQ(creator.log, c.log) << c.name;
        ASSERT_EQ(creator.coordinator.size(), 2u) << c.name;
        EXPECT_EQ(creator.coordinator[1], std::make_pair(model->owner(), false)) << c.name << ": released once";
    }
}

TEST_F(UsageAccountPicker, aDismissalWithoutACurrentEventGivesTheFocusBack) {
    model->appeared();
    model->activate();
    drain();
    model->dismissed(nullptr);
    EXPECT_FALSE(model->isOpen());
    drain();
    EXPECT_EQ(focusReturns, 1);
}

TEST_F(UsageAccountPicker, aCoordinatorResetClosesEveryPickerAndTheStoreHearsEachCloseOnce) {
    // Stands in for the store as the link's object; the two callbacks only count.
    QObject store;
    int opened = 0;
    int closed = 0;
    UsageInteractionCoordinator coordinator;
    coordinator.connect(UsageInteractionCoordinator::Link{&store, [&](const PanelPopover&) { ++opened; },
                                                          [&](const PanelPopover&) { ++closed; }});
    // Without interaction callbacks of its own the second picker reports solely through the
    // coordinator it follows.
    UsageAccountPickerModel second(creator.actions(), {});
    int secondReturns = 0;
    QObject::connect(&second, &UsageAccountPickerModel::focusSelectorRequested, [&] { ++secondReturns; });
    for (UsageAccountPickerModel* picker : {model.get(), &second}) {
        picker->follow(coordinator);
        picker->appeared();
        picker->activate();
    }
    EXPECT_EQ(opened, 2);
    // Both pickers close because of the release, and their own closing must not report to the
    // store again: two pickers, two closes.
    coordinator.releaseAll();
    drain();
    EXPECT_FALSE(model->isOpen());
    EXPECT_FALSE(second.isOpen());
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(focusReturns + secondReturns, 0) << "a reset takes no focus";
    model->disappeared();
    EXPECT_EQ(closed, 2) << "a released owner is not closed again";
}

TEST_F(UsageAccountPicker, eachPickerIsItsOwnOwner) {
    UsageAccountPickerModel other(creator.actions(), creator.interaction());
    // The owner id is all the coordinator callbacks get to tell pickers apart, so it must be
    // unique to each model.
    EXPECT_NE(other.owner(), model->owner());
}

TEST_F(UsageAccountPicker, countsEverySelectedIdInItsSpokenName) {
    EXPECT_EQ(model->selectorLabel(),
              "Usage. Choose the main account and which accounts appear. 2 accounts selected.");
    // The id gone has no candidate. It still counts, so a, c and gone make 3, and the one without
    // a list entry is reported as missing.
    creator.selection = UsageSelection::make(true, {"a", "c", "gone"}, std::nullopt);
    model->setSelection(creator.selection);
    EXPECT_EQ(model->totalText(), "3 accounts selected.");
    EXPECT_EQ(model->missingText(),
              "1 selected account is not in this list. We keep it selected in case fresh data returns.");
    model->setSelection(UsageSelection{});
    EXPECT_EQ(model->selectorLabel(),
              "Usage. Choose the main account and which accounts appear. No accounts selected.");
    EXPECT_FALSE(model->canClear());
}

TEST_F(UsageAccountPicker, forgettingMovesTheFocusToTheNeighbourOrToDone) {
    model->menuAppeared();
    EXPECT_EQ(model->menuFocus(), "usage-tick-a") << "the menu comes on screen on its first tick box";

    // The rows shrink from a, b, c to a, c to a alone, so each call meets another case: a
    // following row, only a previous row, none.
    model->forget("b");
    EXPECT_EQ(model->menuFocus(), "usage-tick-c") << "the middle one: the next";
    model->forget("c");
    EXPECT_EQ(model->menuFocus(), "usage-tick-a") << "the last one: the previous";
    model->forget("a");
    EXPECT_EQ(model->menuFocus(), "usage-done") << "the only one: Done";
    EXPECT_EQ(creator.log, (std::vector<std::string>{"forget b", "forget c", "forget a"}));

    model->menuAppeared();
    EXPECT_EQ(model->menuFocus(), "usage-done") << "no rows: Done";
}

TEST_F(UsageAccountPicker, deselectAllAndTheMainMenuGoThroughTheCreator) {
    // The button that has the focus has nothing left to clear afterwards, so the focus goes to the
    // first tick box.
    model->setMenuFocus("usage-clear");
    model->clearAll();
    EXPECT_EQ(model->menuFocus(), "usage-tick-a");
    EXPECT_TRUE(creator.selection.orderedIDs.empty());

    creator.selection = UsageSelection::make(true, {"a"}, "gone");
    model->setSelection(creator.selection);
    const QVariantList options = model->mainOptions();
    // First selected account, the dash for gone, then a, b and c: 5 entries.
    ASSERT_EQ(options.size(), 5);
    EXPECT_EQ(options[1].toMap()["label"].toString(), QStringLiteral("\u2014"));
    EXPECT_EQ(model->mainIndex(), 1) << "the main account without a candidate shows as the dash";
    // Index 0 sends no id; the dash then goes away, so the indexes after it move down by one.
    model->chooseMain(0);
    EXPECT_EQ(creator.log.back(), "main none") << "\"First selected account\" clears it";
    EXPECT_EQ(model->mainIndex(), 0);
    // Without the dash the options are the first selected account, then a, b and c.
    model->chooseMain(1);
    EXPECT_EQ(creator.log.back(), "main a");
    // Four options are left, with indexes 0 to 3.
    model->chooseMain(9);
    EXPECT_EQ(creator.log.back(), "main a") << "an index past the options does nothing";

    model->tick("b", true);
    EXPECT_EQ(creator.log.back(), "tick b");
    const QVariantMap b = model->rows()[1].toMap();
    EXPECT_TRUE(b["ticked"].toBool());
    EXPECT_TRUE(b["forgettable"].toBool());
    EXPECT_EQ(b["forgetValue"].toString(), "Claude · bob@x.io");
    EXPECT_EQ(b["forgetLabel"].toString(), "Remove from list");
}

} // namespace
} // namespace torvel
