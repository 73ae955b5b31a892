/*
 * Turns a cloud task's live status into its text and back. The reverse searches the forward
 * mapping, so each spelling is written once, and text that differs even in case, such as
 * "Running", gives none.
 */
#include "TorvelCore/Cowork/CoworkCloudTask.h"

#include <array>

namespace torvel {

std::string_view rawValue(CoworkCloudTask::LiveStatus status) {
    switch (status) {
    case CoworkCloudTask::LiveStatus::running: return "running";
    case CoworkCloudTask::LiveStatus::awaiting: return "awaiting";
    case CoworkCloudTask::LiveStatus::idle: return "idle";
    }
    return "idle";
}

template <>
std::optional<CoworkCloudTask::LiveStatus> fromRaw<CoworkCloudTask::LiveStatus>(std::string_view raw) {
    using LiveStatus = CoworkCloudTask::LiveStatus;
    for (const LiveStatus status : std::array{LiveStatus::running, LiveStatus::awaiting, LiveStatus::idle}) {
        if (rawValue(status) == raw) return status;
    }
    return std::nullopt;
}

} // namespace torvel
