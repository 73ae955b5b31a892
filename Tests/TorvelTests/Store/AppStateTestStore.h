#pragma once

#include "Torvel/Store/StoreCore.h"
#include "Support/EventLoop.h"
#include "TorvelTests/HookServer/HookServerTestEnvironment.h"
#include "TorvelTests/Store/OwnedStore.h"
#include "TorvelCore/Support/Time.h"

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace torvel::testing {

// A store on a clock the test sets, in a temporary home and settings, with its sounds and
// more hidden cards in the test's hands, and no after-glow. Every card with a folder runs in a
// herdr workspace named after that folder, so cards group by their projects; a test of
// workspaces replaces `panelOrganization().herdrWorkspaces.sessionWorkspaceLabels`.
class AppStateTestStore {
public:
    AppStateTestStore();

    // The store's observable face, for the tests of its signals, properties and list model.
    AppState& appState() { return owned->appState(); }
    // The same as the object a view binds its `appState` to.
    QObject* appStateObject() { return &owned->context(); }
    // Ends the store ahead of the fixture, for the tests of what outlives it.
    void endStore() {
        store = nullptr;
        owned.reset();
    }

    // A parsed hook event; "session_id" is "s1" unless the fields give one (null removes it).
    static HookEvent event(const std::string& name, JSON fields = JSON::object()) {
        if (!fields.contains("session_id")) fields["session_id"] = "s1";
        if (fields["session_id"].is_null()) fields.erase("session_id");
        fields["hook_event_name"] = name;
        std::optional<HookEvent> parsed = HookEvent::make(fields.dump());
        if (!parsed) throw std::invalid_argument("not a hook payload: " + fields.dump());
        return *parsed;
    }

    // A reply slot whose body lands in `replies` under the key.
    ReplySlot slot(const std::string& key) {
        std::shared_ptr<std::map<std::string, std::vector<std::string>>> log = replyLog;
        return ReplySlot([log, key](std::string body) { (*log)[key].push_back(std::move(body)); }, "dropped");
    }
    const std::map<std::string, std::vector<std::string>>& replies() const { return *replyLog; }

    SessionSnapshot& addCard(const std::string& id) {
        StoreCore::Sessions cards = store->sessionMap();
        cards.insert_or_assign(id, SessionSnapshot(now, store->statusEngine().clock()));
        store->setSessions(std::move(cards));
        return store->sessions().at(id);
    }

    void advance(double seconds) { now = addingSeconds(now, seconds); }

    HookServerTestEnvironment environment;
    TimePoint now = timePointFromSecondsSince1970(1'738'314'300);
    std::vector<std::string> sounds;
    std::set<std::string> hidden;

private:
    OwnedStore owned;

public:
    // The store's plain side; `appState()` is the same store.
    StoreCore* store;

private:
    std::shared_ptr<std::map<std::string, std::vector<std::string>>> replyLog =
        std::make_shared<std::map<std::string, std::vector<std::string>>>();
};

} // namespace torvel::testing
