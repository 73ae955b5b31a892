#pragma once

#include "Torvel/Jump/JumpPresenter.h"
#include "Torvel/Jump/JumpStore.h"
#include "TorvelCore/Jump/JumpOutcome.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/PermissionRequest.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QObject;

namespace torvel {

class AppState;

// What the approval card reads of the store and the answers it gives it. The store may go before
// the card, which then checks `alive()`. Main thread only.
class ApprovalCardStore {
public:
    virtual ~ApprovalCardStore() = default;

    // The store's own view; the store defines it.
    static std::shared_ptr<ApprovalCardStore> of(AppState& store);

    virtual bool alive() const = 0;
    // Calls `changed` on every change of the permission queue, the surface, the cards and the jump
    // failures while `receiver` lives.
    virtual void onChange(QObject* receiver, std::function<void()> changed) = 0;

    // ----- what the card shows
    virtual bool showsApprovalCard() const = 0;
    // The prompt the island's surface shows, none when it shows none.
    virtual std::optional<std::string> visiblePromptId() const = 0;
    virtual const std::vector<PermissionRequest>& permissions() const = 0;
    virtual int permissionQueueLength() const = 0;
    // The card of the session, none when the store has none.
    virtual const SessionSnapshot* card(const std::string& sessionId) const = 0;
    // The remembered pane name of the session's terminal.
    virtual std::optional<std::string> questionBarName(const std::string& sessionId) const = 0;
    virtual TimePoint now() const = 0;

    // ----- the answers and the jump
    virtual void denyPermission(const std::string& promptId) = 0;
    virtual void approvePermission(bool always, const std::string& promptId) = 0;
    virtual void dismissPermissionPrompt() = 0;
    virtual void collapseIsland() = 0;
    virtual JumpOutcome jump(const JumpPresenter& presenter, const SessionSnapshot& session,
                             const std::string& sessionId) = 0;
    // The jumps' failures, for the card's banner.
    virtual std::shared_ptr<JumpStore> jumps() = 0;
};

} // namespace torvel
