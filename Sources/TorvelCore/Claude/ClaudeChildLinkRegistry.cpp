/*
 * Matches a background job with the session whose registry entry claims to have parked it. Both
 * public lookups first look for the parking entry by job id and then share one check of the two
 * processes and the job's arguments. They differ in where the job comes from: one is given its id
 * and registration time, the other finds them in the registry by pid and session id. Nothing is
 * cached, so an answer holds for the registry and facts passed in.
 */
#include "TorvelCore/Claude/ClaudeChildLinkRegistry.h"

#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <chrono>

namespace torvel::ClaudeChildLink {

namespace {

// A registration more than a second before the live process started belongs to an earlier
// process of the same id.
bool agrees(std::optional<TimePoint> registeredAt, std::optional<TimePoint> start) {
    // A missing time cannot contradict the other, so it counts as agreement.
    if (!registeredAt || !start) return true;
    // With a start at 100.0 s, a registration at 99.2 s is accepted and one at 98.9 s is not.
    return *registeredAt >= *start - std::chrono::seconds(1);
}

// The one entry that parks the job; none when nobody or several do.
const RegistryEntry* parkingEntry(const std::string& jobID, const std::vector<RegistryEntry>& registry) {
    const RegistryEntry* found = nullptr;
    for (const RegistryEntry& entry : registry) {
        if (entry.parkedJobID != jobID) continue;
        // A second claim makes the parent ambiguous, and picking the first would depend on
        // registry order.
        if (found) return nullptr;
        found = &entry;
    }
    return found;
}

// Checks the parent, then the job, and reads the arguments last. Each registration time is
// compared with the live start, so an entry left behind by an ended process does not lend its
// session to a later one with the same pid.
std::optional<Parent> linkParkedJob(const RegistryEntry& parking, std::int32_t jobPid,
                                    std::optional<TimePoint> jobRegisteredAt, const ProcessFacts& facts) {
    const std::optional<ProcessGeneration> parent = facts.live(parking.pid);
    if (!parent || !agrees(parking.startedAt, parent->start)) return std::nullopt;
    // A process cannot be its own parent, even if its entry names its own job.
    if (jobPid == parking.pid) return std::nullopt;
    const std::optional<ProcessGeneration> job = facts.live(jobPid);
    if (!job || !agrees(jobRegisteredAt, job->start)) return std::nullopt;
    const std::optional<std::vector<std::string>> arguments = facts.arguments(jobPid);
    if (!arguments || !argvResumes(*arguments, parking.sessionID)) return std::nullopt;
    return Parent{parking.sessionID, *parent, *job};
}

} // namespace

bool isUnclaimedSpare(std::int32_t pid, const std::optional<std::string>& sessionID,
                      const std::vector<RegistryEntry>& registry) {
    return std::any_of(registry.begin(), registry.end(), [&](const RegistryEntry& entry) {
        return entry.pid == pid && entry.spare && (!sessionID || entry.sessionID == *sessionID);
    });
}

std::optional<Parent> parkedJobParent(const std::string& backgroundID, std::optional<std::int32_t> jobPid,
                                      std::optional<TimePoint> jobRegisteredAt,
                                      const std::vector<RegistryEntry>& registry, const ProcessFacts& facts) {
    const RegistryEntry* parking = parkingEntry(backgroundID, registry);
    // The pid is optional here, and without it there is no process to check.
    if (!parking || !jobPid) return std::nullopt;
    return linkParkedJob(*parking, *jobPid, jobRegisteredAt, facts);
}

ParkedJobReading parkedJobReading(std::int32_t jobPid, const std::string& jobSessionID,
                                  const std::vector<RegistryEntry>& registry, const ProcessFacts& facts) {
    // An entry with the right pid and session but no job id is passed over, so such a process
    // reads as unregistered, not as not parked.
    const auto job = std::find_if(registry.begin(), registry.end(), [&](const RegistryEntry& entry) {
        return entry.pid == jobPid && entry.sessionID == jobSessionID && entry.jobID;
    });
    if (job == registry.end()) return ParkedJobReading::unregistered();
    const RegistryEntry* parking = parkingEntry(*job->jobID, registry);
    if (!parking) return ParkedJobReading::notParked();
    // The job's own entry supplies the registration time that is checked against its live start.
    std::optional<Parent> parent = linkParkedJob(*parking, jobPid, job->startedAt, facts);
    if (!parent) return ParkedJobReading::notParked();
    return ParkedJobReading::parked(*job->jobID, std::move(*parent));
}

// For parent "abc", "--fork-session --resume /x/abc.jsonl" matches, as does "--fork-session
// --resume=abc". The flag may stand anywhere, before or after the resume value.
bool argvResumes(const std::vector<std::string>& arguments, const std::string& parentSessionID) {
    if (std::find(arguments.begin(), arguments.end(), "--fork-session") == arguments.end()) return false;
    const std::string transcriptName = parentSessionID + ".jsonl";
    const auto resumesParent = [&](std::string_view value) {
        if (value == parentSessionID) return true;
        const std::vector<std::string> pieces = Text::split(value, '/', true);
        // Only the last piece counts, so the folder part of the path is not compared.
        return !pieces.empty() && pieces.back() == transcriptName;
    };
    constexpr std::string_view prefix = "--resume=";
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& element = arguments[index];
        // The bound guards a "--resume" that ends the list without a value. A value that does not
        // match lets the search go on to later ones.
        if ((element == "--resume" || element == "-r") && index + 1 < arguments.size()) {
            if (resumesParent(arguments[index + 1])) return true;
        } else if (element.starts_with(prefix)) {
            if (resumesParent(std::string_view(element).substr(prefix.size()))) return true;
        }
    }
    return false;
}

} // namespace torvel::ClaudeChildLink
