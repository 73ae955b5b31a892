#pragma once

#include "TorvelCore/Claudechat/ReactQueryScan.h"
#include "TorvelCore/Claudechat/V8Value.h"

#include <optional>
#include <vector>

// Walks the desktop app's saved query cache and its conversation store records once, merging
// what belongs to one conversation, into one decoded conversation per chat.
namespace torvel::ReactQueryNavigator {

// `from` is the decoded cache (none when the reader found none); `storeRecords` the records the
// conversation store kept.
ReactQueryScan scan(const std::optional<V8Value>& from, const std::vector<V8Value>& storeRecords);
std::vector<DecodedConversation> conversations(const std::optional<V8Value>& from);

} // namespace torvel::ReactQueryNavigator
