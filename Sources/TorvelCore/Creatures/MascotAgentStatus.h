#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace torvel {

struct SessionSnapshot;

// The mood of a session's creature: asleep, busy or waiting for the user.
enum class MascotAgentStatus : std::uint8_t { idle, processing, running, waitingApproval, waitingQuestion };

namespace MascotAgentStatuses {

// Running while a turn runs; a question when the open ask is one, else an approval; otherwise
// idle. Never processing.
MascotAgentStatus of(const SessionSnapshot& session);
bool isBusy(MascotAgentStatus status);
bool isWaiting(MascotAgentStatus status);
std::string_view rawValue(MascotAgentStatus status);
std::optional<MascotAgentStatus> fromRaw(std::string_view raw);

} // namespace MascotAgentStatuses

} // namespace torvel
