#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// The Claude desktop app, which hosts chat and Cowork cards.
inline constexpr std::string_view claudeDesktopBundleId = "com.anthropic.claudefordesktop";

// The bundle identifier of the desktop application that hosts a chat or Cowork card which names
// no terminal; none for every other card.
std::optional<std::string> desktopHostBundleId(const SessionSnapshot& session);

} // namespace torvel
