#pragma once

#include "TorvelCore/Status/Driver/StatusDriverLogCategory.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace torvel {

class ArchiveUndo;
class StoreCards;

// What the archive needs of the store.
class ArchiveHost {
public:
    virtual ~ArchiveHost() = default;

    virtual StoreCards& cards() = 0;
    virtual ArchiveUndo& archiveUndo() = 0;
    // The engine's archive, unarchive and removal of an archived card; false when nothing changed.
    virtual bool archiveCard(const std::string& sessionId, bool automatic) = 0;
    virtual bool unarchiveCard(const std::string& sessionId) = 0;
    virtual void removeArchivedCard(const std::string& sessionId) = 0;
    // A restored card: the desktop apps' grace and the tidy clock hear of it.
    virtual void noteCardRestored(const std::string& sessionId) = 0;
    // The closed island's active card and rotation.
    virtual const std::optional<std::string>& activeSessionId() const = 0;
    virtual void setActiveSessionId(std::optional<std::string> sessionId) = 0;
    virtual std::optional<std::string> mostActiveSessionId() const = 0;
    virtual void startRotationIfNeeded() = 0;
    // The card id sets the tabs are made of.
    virtual std::set<std::string> pinnedSessionIds() const = 0;
    virtual std::set<std::string> sealedSessionIds() const = 0;
    virtual std::set<std::string> hiddenSessionIds() const = 0;
    virtual std::set<std::string> pendingSessionIds(const std::set<std::string>& sealed) const = 0;
    virtual const std::set<std::string>& focusFinishingSessionIds() const = 0;
    virtual void holdDerivedRefresh() = 0;
    virtual void releaseDerivedRefresh() = 0;
    virtual void scheduleSave() = 0;
    // A local Codex terminal card still held by its terminal is kept past the retention.
    virtual bool codexRetentionMayRemove(const std::string& sessionId, TimePoint now) = 0;
    virtual void driverLog(const std::string& text, StatusDriverLogCategory category) = 0;
};

} // namespace torvel
