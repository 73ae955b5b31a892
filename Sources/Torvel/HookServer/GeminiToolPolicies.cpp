/*
 * Chooses the tool policy for a Gemini pre-tool call from the install its process runs, and
 * remembers it per process id. Event checks come first, then the start time, then the map, so the
 * install is read only for a process not yet known. Failed reads give the built-in policy and are
 * not remembered, so the next call tries again.
 */
#include "Torvel/HookServer/GeminiToolPolicies.h"

#include "TorvelCore/Process/ProcessReader.h"
#include "TorvelCore/Process/ProcessTableReader.h"
#include "TorvelCore/Session/HookMetadata.h"

#include <utility>

namespace torvel {

GeminiToolPolicies::GeminiToolPolicies(ProcessFacts facts) : facts(std::move(facts)) {}

GeminiToolPolicies GeminiToolPolicies::system() {
    const ProcessReader reader;
    return GeminiToolPolicies(ProcessFacts{
        [reader](std::int32_t pid) { return reader.startTime(pid); },
        ProcessTableReader::over(reader).scriptPath,
    });
}

const GeminiToolPolicy& GeminiToolPolicies::policyFor(const HookEvent& event) {
    // Only Gemini's pre-tool calls are routed by it: its other events read no process.
    if (event.supportedSource() != "gemini" || event.normalizedName() != "PreToolUse" ||
        event.member("_remote_host_id")) {
        return GeminiToolPolicy::builtIn();
    }
    const std::optional<std::int32_t> pid = hookProcessId(event);
    const std::optional<TimePoint> startTime = pid ? facts.startTime(*pid) : std::nullopt;
    if (!startTime) return GeminiToolPolicy::builtIn();
    // The start time must match too; a reused pid fails here and its entry is replaced below.
    if (const auto known = processes.find(*pid); known != processes.end() && known->second.startTime == *startTime) {
        return known->second.policy;
    }
    const std::optional<std::string> script = facts.scriptPath(*pid);
    if (!script) return GeminiToolPolicy::builtIn();
    // A sweep, not a hard cap: with 32 processes still running, the map grows to 33.
    if (processes.size() >= rememberedProcessLimit) forgetEndedProcesses();
    Remembered& remembered = processes.insert_or_assign(*pid, Remembered{*startTime, {}}).first->second;
    remembered.policy = GeminiToolPolicy::ofInstall(GeminiToolPolicy::policyFolder(*script));
    return remembered.policy;
}

void GeminiToolPolicies::forgetEndedProcesses() {
    std::erase_if(processes, [this](const auto& entry) { return facts.startTime(entry.first) != entry.second.startTime; });
}

} // namespace torvel
