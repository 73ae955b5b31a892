#pragma once

#include "TorvelCore/AccountUsage/Display/UsageTimeContext.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace torvel {

// The clock time the card's remind-me-tomorrow action names: 10:00 on the next day, made once
// per language for the run of the app. A first resolve that finds no date shows the present
// time of day and is not kept, so the next ask tries again.
class TomorrowActionTime {
public:
    using Resolve = std::function<std::optional<TimePoint>(TimePoint after)>;

    // The local calendar's 10:00 on the next day by default.
    explicit TomorrowActionTime(Resolve resolve = {});

    std::string label(const std::string& language, TimePoint now, const UsageTimeContext& context);

    // The app's one memo.
    static TomorrowActionTime& shared();

private:
    Resolve resolve;
    std::map<std::string, std::string> tomorrowActionTimes;
};

} // namespace torvel
