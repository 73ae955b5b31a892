#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which terminal device stands for a session, and which processes to ask for one.
namespace torvel::TTYCapturePolicy {

// The device path for a raw terminal name ("ttys003" -> "/dev/ttys003"); nothing when the
// process has no terminal or only the generic "/dev/tty".
std::optional<std::string> normalizedTTYPath(std::optional<std::string_view> raw);

// The tracked process and then its ancestry (nearest first), without non-positive or repeated ids.
std::vector<std::int32_t> orderedCandidates(std::int32_t trackedPID, const std::vector<std::int32_t>& ancestry);

} // namespace torvel::TTYCapturePolicy
