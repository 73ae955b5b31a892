/*
 * Checks how card models are created, shared, refreshed and released as the store and the views
 * change. A test writes to the store and then calls settle(), because changes reach the controller
 * and the models at the end of a turn and not at the write. A model taken for a view lives while
 * some view holds it. Deferred deletes are sent by hand before a test looks whether a model is
 * gone.
 */
#include "Torvel/Store/StoreCore.h"
#include "TorvelTests/List/SessionListTestStore.h"

#include "Torvel/Jump/JumpPresenter.h"
#include "Torvel/List/ListCardModels.h"
#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Store/Cards/Placement.h"
#include "TorvelCore/Status/Driver/ReplySlot.h"

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace torvel;
using namespace torvel::testing;

namespace {

// Writes back a changed copy of the whole map, which the store treats as a possible change to
// every card. An id that is not in the map makes at() throw.
void setStatus(SessionListTestStore& list, const std::string& id, AgentActivity status) {
    StoreCore::Sessions cards = list.test.store->sessionMap();
    cards.at(id).status = status;
    list.test.store->setSessions(std::move(cards));
    list.settle();
}

void removeCard(SessionListTestStore& list, const std::string& id) {
    StoreCore::Sessions cards = list.test.store->sessionMap();
    cards.erase(id);
    list.test.store->setSessions(std::move(cards));
    list.settle();
    // deleteLater() only posts an event, which ordinary event processing may leave waiting.
    // Sending it here makes sure the model is gone when the helper returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(ListCardModels, aCardKeepsItsModelWhileItMovesAndTheModelGoesWithTheCard) {
    SessionListTestStore list;
    // A card that needs input is shown on the plate, the working one in its group. Changing the
    // status later moves the first card between the two.
    list.card("ask", "web", AgentActivity::needsInput);
    list.card("w1", "web");
    list.settle();
    ListCardModels models;
    models.setController(&list.controller);

    SessionCardModel* asking = models.model("ask");
    ASSERT_NE(asking, nullptr);
    EXPECT_EQ(models.model("ask"), asking);
    EXPECT_EQ(models.model("nobody"), nullptr) << "no model for a card the list does not show";

    setStatus(list, "ask", AgentActivity::working);
    ASSERT_FALSE(list.controller.hasPlate());
    EXPECT_EQ(models.model("ask"), asking) << "leaving the plate for its group keeps the card's model";

    // A QPointer becomes null when its object is destroyed, so the end of the model can be seen
    // without touching freed memory.
    QPointer<SessionCardModel> leaving = models.model("w1");
    ASSERT_FALSE(leaving.isNull());
    removeCard(list, "w1");
    EXPECT_TRUE(leaving.isNull());
    EXPECT_EQ(models.count(), 1u);
    EXPECT_EQ(models.model("w1"), nullptr);
}

TEST(ListCardModels, placesEachCardByItsSection) {
    SessionListTestStore list;
    list.card("ask", "web", AgentActivity::needsInput);
    list.card("w1", "web");
    list.settle();
    const auto pinKey = [&](const std::string& id) {
        const auto placement = list.controller.cardPlacement(id);
        return placement ? placement->pinKey : std::optional<std::string>("none");
    };
    EXPECT_TRUE(pinKey("ask").has_value()) << "a plate card pins outside completion mode";
    EXPECT_TRUE(pinKey("w1").has_value());
    EXPECT_FALSE(list.controller.cardPlacement("w1")->isCompletion);
    EXPECT_EQ(list.controller.cardPlacement("nobody"), std::nullopt);

    // The list is narrowed to one session, the same card that had a pin key a moment ago. Its
    // placement has to stay while the key goes.
    list.controller.setOnlySessionId("ask");
    list.settle();
    ASSERT_TRUE(list.controller.cardPlacement("ask").has_value());
    EXPECT_TRUE(list.controller.cardPlacement("ask")->isCompletion);
    EXPECT_FALSE(list.controller.cardPlacement("ask")->pinKey.has_value()) << "completion mode's lone card does not pin";
}

TEST(ListCardModels, aCardsTapJumpsWithTheAppsPresenter) {
    std::vector<std::string> jumped;
    JumpPresenter presenter;
    presenter.jump = [&](const SessionSnapshot&, const std::string& id, AppState&) {
        jumped.push_back(id);
        return JumpOutcome::notApplicable();
    };
    JumpPresenter::useForTheApp(presenter);
    SessionListTestStore list;
    list.card("w1", "web");
    list.settle();
    ListCardModels models;
    models.setController(&list.controller);
    models.model("w1")->handleSessionClick();
    // The presenter is set for the whole app and its callback refers to a local vector. It is
    // replaced before the test ends, or a later tap would write to a vector that no longer exists.
    JumpPresenter::useForTheApp(JumpPresenter::standIn());
    EXPECT_EQ(jumped, (std::vector<std::string>{"w1"}));
}

TEST(ListCardModels, theModelsFollowTheStoreOncePerTurnAndGoWhenNoViewHoldsThem) {
    SessionListTestStore list;
    list.card("w1", "web");
    list.card("w2", "web");
    list.settle();
    ListCardModels models;
    models.setController(&list.controller);
    // A bare QObject plays the view. Destroying it is what gives up its hold on the model.
    auto view = std::make_unique<QObject>();
    QPointer<SessionCardModel> held = models.modelFor("w1", view.get());
    ASSERT_FALSE(held.isNull());
    EXPECT_EQ(models.modelFor("w1", view.get()), held.data()) << "a view asking again holds it once";
    int refreshes = 0;
    QObject::connect(held.data(), &SessionCardModel::changed, [&] { ++refreshes; });

    // The three writes happen without a settle() between them, so they all fall into one turn.
    for (AgentActivity status : {AgentActivity::working, AgentActivity::idle, AgentActivity::working}) {
        StoreCore::Sessions cards = list.test.store->sessionMap();
        cards.at("w1").status = status;
        list.test.store->setSessions(std::move(cards));
    }
    EXPECT_EQ(refreshes, 0) << "the store's changes reach the card at the turn's end";
    list.settle();
    EXPECT_EQ(refreshes, 1) << "three changes in one turn, one refresh";

    // A card that moves is dropped by one view and taken up by the next in the same turn.
    auto next = std::make_unique<QObject>();
    // For a moment no view holds the model. Whether it goes is settled only at the turn's end, and
    // by then the next view has taken it up.
    view.reset();
    EXPECT_EQ(models.modelFor("w1", next.get()), held.data());
    list.settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(held.isNull()) << "taken up again in the turn, the model stays";

    // This time nobody takes the model up before the turn ends, so it is released.
    next.reset();
    list.settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(held.isNull()) << "no view holds it: the card stands as a placeholder";
    EXPECT_EQ(models.count(), 0u);
    // The count was 0, so this model is newly made. Asking without a view works as well.
    EXPECT_NE(models.modelFor("w1", nullptr), nullptr) << "a view that comes back gets a new model";
}

// A card's model draws again when its card's revision moved: a hook event's card, every card
// after a write of the map as a whole or a change of the asks.
TEST(ListCardModels, theCardModelsRedrawWhenTheirCardsRevisionMoved) {
    SessionListTestStore list;
    for (const char* id : {"w1", "w2", "w3"}) list.card(id, "web", AgentActivity::working);
    list.settle();
    ListCardModels models;
    models.setController(&list.controller);
    std::map<std::string, int> refreshes;
    for (const char* id : {"w1", "w2", "w3"}) {
        SessionCardModel* model = models.model(id);
        ASSERT_NE(model, nullptr) << id;
        // The id points to a string literal, which outlives the loop, so capturing the pointer is
        // enough.
        QObject::connect(model, &SessionCardModel::changed, [&refreshes, id] { ++refreshes[id]; });
    }
    // Returns the cards redrawn since the last call and forgets them, so each step below starts
    // from nothing. It tells which cards drew, not how often.
    const auto drew = [&] {
        std::set<std::string> ids;
        for (const auto& [id, count] : refreshes) ids.insert(id);
        refreshes.clear();
        return ids;
    };

    int resets = 0;
    // Counts full resets of the row model, which would make the views build their rows anew.
    QObject::connect(list.controller.rows(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    // A turn of plain events as the bridge sends them, each only for w2.
    const std::string common = R"("session_id":"w2","cwd":"/home/dev/web","_source":"claude","_ppid":)" +
                               std::to_string(QCoreApplication::applicationPid()) + R"(,"_tty":"/dev/pts/7")";
    // The first event also names the card's process, terminal and folder, which gives it its
    // project in the panel's organisation: that too is the card's own.
    const auto event = [&](const std::string& name, const std::string& rest) {
        // The name part ends in a comma and the common part starts without one. Each rest
        // therefore brings its own leading comma, or is empty as for Stop.
        list.test.store->handleEvent(*HookEvent::make(R"({"hook_event_name":")" + name + R"(",)" + common + rest + "}"));
        list.settle();
    };
    // The order matters for the check after the loop: the last event starts toolu_3 and nothing
    // ends it, so the card is left showing a tool.
    for (const auto& [name, rest] : std::vector<std::pair<std::string, std::string>>{
             {"PreToolUse", R"(,"tool_name":"Bash","tool_use_id":"toolu_1","tool_input":{"command":"make"})"},
             {"Notification", R"(,"message":"Still building")"},
             {"PreToolUse", R"(,"tool_name":"Bash","tool_use_id":"toolu_2","tool_input":{"command":"make"})"},
             {"PostToolUse", R"(,"tool_name":"Bash","tool_use_id":"toolu_2","tool_input":{"command":"make"},)"
                             R"("tool_response":{"stdout":"ok"})"},
             {"Stop", ""},
             {"UserPromptSubmit", R"(,"prompt":"Now run the tests")"},
             {"PreToolUse", R"(,"tool_name":"Bash","tool_use_id":"toolu_3","tool_input":{"command":"make"})"}}) {
        event(name, rest);
        EXPECT_EQ(drew(), (std::set<std::string>{"w2"})) << "only the event's card draws again: " << name;
    }
    EXPECT_TRUE(models.model("w2")->property("activityIsTool").toBool()) << "and shows the tool the event ran";
    EXPECT_EQ(resets, 0) << "a plain event never resets the list's rows";

    // Nothing was written since the last settle(), so this turn must pass without a redraw.
    list.settle();
    EXPECT_TRUE(drew().empty()) << "a turn that moves no revision draws no card";

    const std::optional<std::string> pin = list.test.store->panelArrangement().pinKey("w1");
    ASSERT_TRUE(pin);
    list.test.store->panelArrangement().togglePinnedSession(*pin);
    list.settle();
    // The check asks only that w1 is among the redrawn cards and leaves open whether others draw
    // too.
    EXPECT_TRUE(drew().contains("w1")) << "a pin draws its own card again, for its menu";

    StoreCore::Sessions cards = list.test.store->sessionMap();
    // Only w1 changes, but a write of the map does not say which card did, so all three have to
    // redraw.
    cards.at("w1").status = AgentActivity::idle;
    list.test.store->setSessions(std::move(cards));
    list.settle();
    EXPECT_EQ(drew(), (std::set<std::string>{"w1", "w2", "w3"})) << "a write of the whole map may have changed any card";

    // The ask belongs to w3 alone. Its reply callback does nothing, as only the redraw matters
    // here.
    list.test.store->handlePermissionRequest(*HookEvent::make(R"({"hook_event_name":"PermissionRequest","session_id":"w3",)"
                                                              R"("cwd":"/w/web","tool_name":"Bash","tool_input":{"command":"rm"}})"),
                                             "conn:w3", ReplySlot([](std::string) {}, "{}"));
    list.settle();
    EXPECT_EQ(drew(), (std::set<std::string>{"w1", "w2", "w3"})) << "an ask draws every card";
}
