/*
 * Picks two options out of the arguments by plain search, with no further parsing.
 */
#include "TorvelBridge/BridgeCommandLine.h"

#include <algorithm>

namespace torvel {

namespace {

std::optional<std::string> valueAfter(const std::vector<std::string>& arguments, std::string_view option) {
    const auto found = std::find(arguments.begin(), arguments.end(), option);
    // A trailing "--source" gives no value, yet parse still sets hasSourceOption. The next word is
    // taken as it stands, even another option.
    if (found == arguments.end() || found + 1 == arguments.end()) return std::nullopt;
    return *(found + 1);
}

} // namespace

BridgeCommandLine BridgeCommandLine::parse(const std::vector<std::string>& arguments) {
    BridgeCommandLine line;
    line.sourceTag = valueAfter(arguments, "--source");
    line.eventTag = valueAfter(arguments, "--event");
    line.hasSourceOption = std::find(arguments.begin(), arguments.end(), "--source") != arguments.end();
    return line;
}

} // namespace torvel
