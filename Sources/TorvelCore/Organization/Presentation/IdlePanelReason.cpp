/*
 * Picks the reason for an empty panel from four flags, looking at the Claude flags only while the
 * desktop app runs.
 */
#include "TorvelCore/Organization/Presentation/IdlePanelReason.h"

namespace torvel {

IdlePanelReason deriveIdlePanelReason(bool claudeDesktopRunning, bool coworkWatched, bool claudeStoreSignedOut,
                                      bool chatsOrCoworkOn) {
    if (!claudeDesktopRunning) return IdlePanelReason::nothingRunning;
    const bool hidden = claudeStoreSignedOut && chatsOrCoworkOn;
    // Hidden chats win over an unwatched Cowork when both hold; the two-argument form can never
    // report hidden chats.
    if (!coworkWatched || hidden) {
        return hidden ? IdlePanelReason::claudeChatsHidden : IdlePanelReason::claudeAppNotWatched;
    }
    return IdlePanelReason::nothingRunning;
}

IdlePanelReason deriveIdlePanelReason(bool claudeDesktopRunning, bool coworkWatched) {
    return deriveIdlePanelReason(claudeDesktopRunning, coworkWatched, false, false);
}

} // namespace torvel
