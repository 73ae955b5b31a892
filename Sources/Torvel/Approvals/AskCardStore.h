#pragma once

#include "Torvel/Jump/JumpPresenter.h"
#include "Torvel/Jump/JumpStore.h"
#include "TorvelCore/Jump/JumpOutcome.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QObject;

namespace torvel {

// What both ask cards read of the store and how they jump to the asking session. The store may go
// before the card, which then checks `alive()`. Main thread only.
class AskCardStore {
public:
    virtual ~AskCardStore() = default;

    virtual bool alive() const = 0;
    // Calls `changed` on every change of what the card shows while `receiver` lives.
    virtual void onChange(QObject* receiver, std::function<void()> changed) = 0;

    // The card of the session, none when the store has none.
    virtual const SessionSnapshot* card(const std::string& sessionId) const = 0;
    // The remembered pane name of the session's terminal.
    virtual std::optional<std::string> questionBarName(const std::string& sessionId) const = 0;

    virtual JumpOutcome jump(const JumpPresenter& presenter, const SessionSnapshot& session,
                             const std::string& sessionId) = 0;
    // The jumps' failures for the card's banner, and the fold after a jump.
    virtual std::shared_ptr<JumpStore> jumps() = 0;
};

} // namespace torvel
