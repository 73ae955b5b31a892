#pragma once

#include "Torvel/ClaudeApp/ClaudeStoreReadsHost.h"
#include "Torvel/ClaudeApp/ClaudechatCardsHost.h"
#include "Torvel/ClaudeApp/CoworkCardsHost.h"
#include "TorvelCore/ClaudeWindow/ClaudeWindowReport.h"

#include <string>

class QObject;

namespace torvel {

// What the Claude desktop app's component needs of the store: the hosts of its chat cards, Cowork
// cards and store reads, and the few store services its own members use. Main thread only.
class ClaudeAppHost : public ClaudechatCardsHost, public CoworkCardsHost, public ClaudeStoreReadsHost {
public:
    using DesktopCardsHost::now;
    using DesktopCardsHost::cards;
    using ClaudechatCardsHost::chatsEnabled;
    using ClaudechatCardsHost::scheduleSave;
    using CoworkCardsHost::claudeDesktopRunning;
    using CoworkCardsHost::coworkEnabled;

    // The store object: a call queued for the component is dropped once it is gone.
    virtual QObject& context() = 0;
    // The driver withdraws the done cards that ended together with the app's quit.
    virtual void noteGroupCloseHostGone(const std::string& bundleId) = 0;
    // A window report lands as one store operation.
    virtual void deliverClaudeWindowReport(const ClaudeWindowReport& report) = 0;
    // The blind notice's flags changed.
    virtual void claudeBlindNoticeShownChanged() = 0;
    virtual void claudeBlindNoticeDismissedChanged() = 0;
};

} // namespace torvel
