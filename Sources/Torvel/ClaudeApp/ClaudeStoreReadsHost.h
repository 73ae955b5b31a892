#pragma once

#include "TorvelCore/Claudechat/ClaudechatStoreReader.h"
#include "TorvelCore/Cowork/CoworkCloudTaskSource.h"
#include "TorvelCore/Support/Time.h"

#include <memory>
#include <optional>

namespace torvel {

class StoreCards;

// What the reads of the desktop app's store need of the store and settings (main thread only).
class ClaudeStoreReadsHost {
public:
    virtual ~ClaudeStoreReadsHost() = default;

    virtual bool chatsEnabled() const = 0;
    virtual bool coworkEnabled() const = 0;
    virtual bool claudeDesktopRunning() const = 0;
    virtual void scheduleSave() = 0;
    // The blind notice follows a change of the signed-out flag.
    virtual void refreshClaudeBlindNotice() = 0;
    // A read that landed may let the waiting panel organisation migration settle.
    virtual void settlePanelOrganizationMigrationIfReady() = 0;
    virtual TimePoint now() const = 0;
    // The shared cards, for the store operation a presence pass runs as.
    virtual StoreCards& cards() = 0;

    // The replaceable reader, cloud-task source and log-time probe; the first two go to the read's
    // background task.
    virtual std::shared_ptr<const ClaudechatStoreReader> claudechatReader() const = 0;
    virtual std::shared_ptr<const CoworkCloudTaskSource> coworkCloudTaskSource() const = 0;
    virtual std::optional<TimePoint> newestLogMtime() const = 0;
};

} // namespace torvel
