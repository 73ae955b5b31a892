/*
 * Checks two payload fields: a missing source compares unequal and fails, whereas a missing or
 * blank remote host id counts as local.
 */
#include "Torvel/Codex/CodexHookTraffic.h"

#include "TorvelCore/Text/Text.h"

#include <optional>
#include <string>

namespace torvel {

bool isLocalCodexHookTraffic(const JSON& payload) {
    if (JSONReading::string(payload, "_source") != std::optional<std::string>("codex")) return false;
    const std::optional<std::string> remoteHost = JSONReading::string(payload, "_remote_host_id");
    return !remoteHost || Text::isBlank(*remoteHost);
}

} // namespace torvel
