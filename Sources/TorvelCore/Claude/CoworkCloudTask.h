#pragma once

#include <string_view>

namespace torvel::CoworkCloudTask {

inline constexpr std::string_view cardIdPrefix = "cowork:cse_";

// The key of a Cowork cloud-task card; the VM placeholder "cowork:vm" and chat cards are not.
inline bool isCardId(std::string_view id) { return id.starts_with(cardIdPrefix); }

} // namespace torvel::CoworkCloudTask
