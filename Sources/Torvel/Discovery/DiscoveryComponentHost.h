#pragma once

#include "Torvel/Discovery/CoworkPresenceHost.h"
#include "Torvel/Discovery/DiscoveryMergeHost.h"
#include "Torvel/Discovery/DiscoveryScanResult.h"

#include <memory>

class QObject;

namespace torvel {

class CoworkVMProbe;
class DiscoveryFollowUps;
class StoreCards;

// What session discovery needs of the store (what it needs of the machine is TorvelCore's DiscoveryHost).
class DiscoveryComponentHost {
public:
    virtual ~DiscoveryComponentHost() = default;

    virtual StoreCards& cards() = 0;
    // Discovery's pieces live on this object's thread; a teardown from elsewhere is posted to it.
    virtual QObject& context() = 0;
    // The store as a scan's merge and the Cowork placeholder see it.
    virtual std::unique_ptr<DiscoveryMergeHost> mergeHost(const CodexAncestry& ancestry) = 0;
    virtual std::unique_ptr<CoworkPresenceHost> coworkPresenceHost() = 0;
    // The probe of Cowork's machine a test put in place; none for this machine's.
    virtual std::shared_ptr<const CoworkVMProbe> coworkVMProbe() const = 0;

    // What a landed scan goes on to: the Codex archive, the desktop chats, the store's own landing.
    virtual DiscoveryFollowUps& followUps() = 0;
    virtual void integrateClaudechatPresence() = 0;
    virtual void discoveryScanLanded() = 0;
    // A changed usage folder asks for the limits at once.
    virtual void refreshLimitsIfDue(bool force) = 0;
};

} // namespace torvel
