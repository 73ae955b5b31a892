#pragma once

#include "Torvel/ClaudeApp/DesktopCardsHost.h"

#include <map>
#include <set>
#include <string>

namespace torvel {

// What the desktop chat cards need of the store besides the shared desktop-card services.
class ClaudechatCardsHost : public virtual DesktopCardsHost {
public:
    // The "claudechat" source is switched on.
    virtual bool chatsEnabled() const = 0;
    virtual std::set<std::string> hiddenSessionIds() const = 0;
    virtual void armSettleGrace(const std::string& sessionId) = 0;
    // Cowork cloud-task card id to the lower-cased id of the chat attached to that task.
    virtual const std::map<std::string, std::string>& coworkCloudAttachedChats() const = 0;
    virtual void scheduleSave() = 0;
    // One line each, to the "claudechat" log and to the window observer's log.
    virtual void claudechatDiagnostics(const std::string& line) = 0;
    virtual void claudeWindowDiagnostics(const std::string& line) = 0;
};

} // namespace torvel
