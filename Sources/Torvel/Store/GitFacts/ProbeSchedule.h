#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace torvel {

// When the card was last probed; the distant past when never.
TimePoint lastProbeTime(const std::map<std::string, TimePoint>& probedAt, const std::string& sessionId);

// Whether `moment` lies at least `seconds` before `now`, measured back from `now`: the span from
// the distant past does not fit a time point's count.
bool atLeastBefore(TimePoint moment, double seconds, TimePoint now);

// Local cards with a folder and a known branch, not exit-sealed, last probed at least
// `freshness` seconds before `now`: oldest probe first, equal times by id, at most `budget`.
std::vector<std::string> expandProbeTargets(const std::map<std::string, SessionSnapshot>& sessions,
                                            const std::map<std::string, TimePoint>& probedAt, TimePoint now,
                                            double freshness, std::size_t budget);

} // namespace torvel
