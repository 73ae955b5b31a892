#pragma once

#include "TorvelCore/Support/RawValue.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// One Cowork task that runs in the cloud, as the desktop app's saved task list holds it.
struct CoworkCloudTask {
    enum class LiveStatus { running, awaiting, idle };

    // The start of every cloud-task card key.
    static constexpr std::string_view cardIdPrefix = "cowork:cse_";

    std::string sessionId;             // normalised: always begins with "cse_"
    std::optional<std::string> title;  // cleaned
    std::optional<std::string> model;  // trimmed, at most 64 characters
    std::optional<LiveStatus> liveStatus;
    bool isArchived = false;
    std::optional<TimePoint> createdAt;
    std::optional<TimePoint> lastActivityAt;
    std::optional<std::string> attachedChatId;  // the lower-cased uuid of the desktop chat it belongs to
    std::optional<TimePoint> fetchedAt;         // when the desktop app last fetched the list that held it

    // The key of a cloud-task card; the VM placeholder "cowork:vm" and chat cards are not.
    static bool isCardId(std::string_view id) { return id.starts_with(cardIdPrefix); }

    bool operator==(const CoworkCloudTask&) const = default;
};

std::string_view rawValue(CoworkCloudTask::LiveStatus status);
template <>
std::optional<CoworkCloudTask::LiveStatus> fromRaw<CoworkCloudTask::LiveStatus>(std::string_view raw);

} // namespace torvel
