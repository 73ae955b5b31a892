#pragma once

#include "TorvelCore/Liveness/AgentSignature.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel::AgentSignatures {

// Every agent recognised by signature, in table order. Each carries the places its tool lives
// on Linux too (npm's global prefixes, ~/.local/bin, /usr/bin, /usr/local/bin), beside the
// desktop-app and package paths shared with the other platform.
const std::vector<AgentSignature>& table();
// The signature of an exact source id; none for "cline" and every source not in the table.
const AgentSignature* signature(std::string_view source);

// The process is the agent's: its executable, or the script node runs, answers the agent's name,
// or the table's path or argument substrings match.
bool accepts(std::string_view source, const std::optional<std::string>& executablePath,
             const std::optional<std::vector<std::string>>& arguments);

} // namespace torvel::AgentSignatures
