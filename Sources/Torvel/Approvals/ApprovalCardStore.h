#pragma once

#include "Torvel/Approvals/AskCardStore.h"
#include "TorvelCore/Status/PermissionRequest.h"
#include "TorvelCore/Support/Time.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

class AppState;

// What the approval card reads of the store and the answers it gives it; `onChange` follows the
// permission queue, the surface, the cards and the jump failures.
class ApprovalCardStore : public AskCardStore {
public:
    // The store's own view; the store defines it.
    static std::shared_ptr<ApprovalCardStore> of(AppState& store);

    // ----- what the card shows
    virtual bool showsApprovalCard() const = 0;
    // The prompt the island's surface shows, none when it shows none.
    virtual std::optional<std::string> visiblePromptId() const = 0;
    virtual const std::vector<PermissionRequest>& permissions() const = 0;
    virtual int permissionQueueLength() const = 0;
    virtual TimePoint now() const = 0;

    // ----- the answers
    virtual void denyPermission(const std::string& promptId) = 0;
    virtual void approvePermission(bool always, const std::string& promptId) = 0;
    virtual void dismissPermissionPrompt() = 0;
    virtual void collapseIsland() = 0;
};

} // namespace torvel
