#pragma once

#include "TorvelCore/Support/RawValue.h"

#include <array>
#include <optional>
#include <string_view>

namespace torvel {

// Why the open panel shows no card.
enum class IdlePanelReason { nothingRunning, claudeAppNotWatched, claudeChatsHidden };

inline constexpr std::array<IdlePanelReason, 3> allIdlePanelReasons{
    IdlePanelReason::nothingRunning, IdlePanelReason::claudeAppNotWatched, IdlePanelReason::claudeChatsHidden};

constexpr std::string_view rawValue(IdlePanelReason reason) {
    switch (reason) {
    case IdlePanelReason::nothingRunning: return "nothingRunning";
    case IdlePanelReason::claudeAppNotWatched: return "claudeAppNotWatched";
    case IdlePanelReason::claudeChatsHidden: return "claudeChatsHidden";
    }
    return "nothingRunning";
}

template <>
inline std::optional<IdlePanelReason> fromRaw<IdlePanelReason>(std::string_view raw) {
    for (IdlePanelReason reason : allIdlePanelReasons) {
        if (rawValue(reason) == raw) return reason;
    }
    return std::nullopt;
}

// Why the panel is empty from what the cleanup sweep sees: whether the Claude desktop app runs,
// Cowork is watched, the Claude store reads as signed out, and chats or Cowork are switched on.
IdlePanelReason deriveIdlePanelReason(bool claudeDesktopRunning, bool coworkWatched, bool claudeStoreSignedOut,
                                      bool chatsOrCoworkOn);
// The same with a store that is not signed out.
IdlePanelReason deriveIdlePanelReason(bool claudeDesktopRunning, bool coworkWatched);

} // namespace torvel
