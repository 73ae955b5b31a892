#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// What a hook's command line says: "--source <agent>" and "--event <name>", both optional.
struct BridgeCommandLine {
    std::optional<std::string> sourceTag;
    std::optional<std::string> eventTag;
    // "--source" appears at all, even as the last argument with no value after it.
    bool hasSourceOption = false;

    // `arguments` holds the program path first. Only the first occurrence of each option counts;
    // an option given last has no value. Other arguments are ignored.
    static BridgeCommandLine parse(const std::vector<std::string>& arguments);

    bool operator==(const BridgeCommandLine&) const = default;
};

} // namespace torvel
