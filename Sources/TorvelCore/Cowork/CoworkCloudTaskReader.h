#pragma once

#include "TorvelCore/Claudechat/ReactQueryCacheReading.h"
#include "TorvelCore/Claudechat/V8Value.h"
#include "TorvelCore/Cowork/CoworkCloudReading.h"
#include "TorvelCore/Cowork/CoworkCloudTask.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>
#include <string_view>

// The Cowork cloud tasks in the desktop app's saved query cache, under the queries whose key
// begins with "cowork-remote-sessions".
namespace torvel::CoworkCloudTaskReader {

CoworkCloudReading reading(const ReactQueryCacheReading& from);
CoworkCloudTaskList list(const V8Value& in);
std::optional<CoworkCloudTask> task(const V8Value& from, std::optional<TimePoint> fetchedAt);
// The read's one log line.
std::string summaryLine(const CoworkCloudReading& reading);
// A time as a number of seconds or milliseconds since 1970, or as internet date-time text.
std::optional<TimePoint> date(const V8Value& value);
// "cse_" or "session_" and then 1 to 64 ASCII letters and digits (after an optional "staging_"),
// written with "cse_"; none otherwise.
std::optional<std::string> normalisedId(std::string_view id);

} // namespace torvel::CoworkCloudTaskReader
