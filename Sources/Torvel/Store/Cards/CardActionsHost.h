#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/PermissionRequest.h"

#include <string>
#include <vector>

namespace torvel {

class StoreCards;
struct JumpPresenter;

// What the card actions need of the store.
class CardActionsHost {
public:
    virtual ~CardActionsHost() = default;

    virtual StoreCards& cards() = 0;
    virtual const std::vector<PermissionRequest>& permissions() const = 0;
    virtual void approvePermission(bool always, const std::string& promptId) = 0;
    virtual void denyPermission(const std::string& promptId) = 0;
    virtual void acknowledgeCardClick(const std::string& sessionId) = 0;
    virtual void justDoneCardOpened(const std::string& sessionId) = 0;
    virtual bool canJumpFromNativeListCard(const std::string& sessionId) const = 0;
    // Runs the presenter's jump to the card as it was tapped.
    virtual void jump(const JumpPresenter& presenter, const SessionSnapshot& session, const std::string& sessionId) = 0;
    virtual bool anyCardMenuOpen() const = 0;
};

} // namespace torvel
