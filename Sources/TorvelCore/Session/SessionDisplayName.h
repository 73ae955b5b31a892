#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

#include <optional>
#include <string>
#include <string_view>

namespace torvel::SessionDisplayName {

// The name a session goes by where its card is not drawn (the tool-status row, a list of names):
// the card's title, none when that would only be the stand-in title of a card without a folder.
std::optional<std::string> resolved(const SessionSnapshot& session, std::optional<std::string_view> herdrPaneName);

} // namespace torvel::SessionDisplayName
