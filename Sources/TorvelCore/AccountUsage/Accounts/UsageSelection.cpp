#include "TorvelCore/AccountUsage/Accounts/UsageSelection.h"

#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"

#include <algorithm>
#include <set>

namespace torvel {

namespace {

const UsageCandidate* firstCandidate(const std::vector<UsageCandidate>& candidates, const std::string& id) {
    const auto found = std::find_if(candidates.begin(), candidates.end(),
                                    [&](const UsageCandidate& candidate) { return candidate.id == id; });
    return found == candidates.end() ? nullptr : &*found;
}

} // namespace

UsageSelection UsageSelection::make(bool initialized, std::vector<std::string> orderedIDs,
                                    std::optional<std::string> mainID) {
    UsageSelection selection;
    std::set<std::string> seen;
    for (std::string& id : orderedIDs) {
        if (seen.insert(id).second) selection.orderedIDs.push_back(std::move(id));
    }
    selection.initialized = initialized || !selection.orderedIDs.empty();
    selection.mainID = std::move(mainID);
    return selection;
}

std::optional<UsageCandidate> UsageSelection::main(const std::vector<UsageCandidate>& candidates) const {
    if (mainID) {
        const UsageCandidate* candidate = firstCandidate(candidates, *mainID);
        return candidate ? std::optional<UsageCandidate>(*candidate) : std::nullopt;
    }
    for (const std::string& id : orderedIDs) {
        if (const UsageCandidate* candidate = firstCandidate(candidates, id)) return *candidate;
    }
    return std::nullopt;
}

std::vector<UsageCandidate> UsageSelection::visible(const std::vector<UsageCandidate>& candidates, TimePoint) const {
    std::vector<UsageCandidate> shown;
    for (const std::string& id : orderedIDs) {
        if (const UsageCandidate* candidate = firstCandidate(candidates, id)) shown.push_back(*candidate);
    }
    return shown;
}

std::size_t UsageSelection::retainedCount(const std::vector<UsageCandidate>& candidates) const {
    return static_cast<std::size_t>(std::count_if(orderedIDs.begin(), orderedIDs.end(), [&](const std::string& id) {
        return firstCandidate(candidates, id) == nullptr;
    }));
}

void UsageSelection::initializeIfNeeded(const std::vector<UsageCandidate>& candidates, TimePoint now) {
    if (initialized) return;
    const UsageCandidate* best = nullptr;
    double bestPressure = 0;
    for (const UsageCandidate& candidate : candidates) {
        if (!candidate.meter.isRecent(now)) continue;
        const double pressure = AccountUsageReader::pressure(candidate.meter, now);
        const bool wins = !best || pressure > bestPressure ||
                          (pressure == bestPressure &&
                           (candidate.meter.accountKey < best->meter.accountKey ||
                            (candidate.meter.accountKey == best->meter.accountKey &&
                             rawValue(candidate.meter.provider) < rawValue(best->meter.provider))));
        if (wins) {
            best = &candidate;
            bestPressure = pressure;
        }
    }
    if (!best) return;
    initialized = true;
    if (std::find(orderedIDs.begin(), orderedIDs.end(), best->id) == orderedIDs.end()) orderedIDs.push_back(best->id);
}

} // namespace torvel
