#pragma once

#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Asks/QuestionBarNames.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

namespace torvel {

// The store as an ask card sees it (`Interface` is the card's own view); gone with the store,
// which `alive()` tells.
template <typename Interface>
class AskCardStoreFromAppState : public Interface {
public:
    explicit AskCardStoreFromAppState(AppState& store) : store(&store) {}

    bool alive() const override { return !store.isNull(); }
    const SessionSnapshot* card(const std::string& sessionId) const override {
        const auto found = store->sessionMap().find(sessionId);
        return found == store->sessionMap().end() ? nullptr : &found->second;
    }
    std::optional<std::string> questionBarName(const std::string& sessionId) const override {
        return store->questionBarNames().questionBarName(sessionId);
    }
    JumpOutcome jump(const JumpPresenter& presenter, const SessionSnapshot& session,
                     const std::string& sessionId) override {
        return presenter.jump(session, sessionId, *store);
    }
    std::shared_ptr<JumpStore> jumps() override { return JumpStore::of(*store); }

protected:
    // Calls `changed` on each of the store's `signals` while `receiver` lives.
    void follow(QObject* receiver, const std::function<void()>& changed,
                std::initializer_list<void (AppState::*)()> signals) {
        for (auto signal : signals) QObject::connect(store.data(), signal, receiver, changed);
    }

    QPointer<AppState> store;
};

} // namespace torvel
