#pragma once

#include <string>
#include <string_view>

namespace torvel {

// The four characters of a session id that the card's developer details show.
std::string shortSessionId(std::string_view sessionId);

} // namespace torvel
