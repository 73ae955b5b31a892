#pragma once

#include "TorvelCore/Gemini/GeminiToolPolicy.h"
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Support/Time.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace torvel {

// The tool policy of each Gemini CLI that sends the hook server a call: read from the install the
// Gemini process runs, once per process (a pid together with its start time, so a reused pid is
// read afresh, and a Gemini updated in place is read anew when it starts again). Main thread only.
class GeminiToolPolicies {
public:
    // What this machine's process table tells of a process; none where it cannot be read.
    struct ProcessFacts {
        std::function<std::optional<TimePoint>(std::int32_t pid)> startTime;
        // The script the process runs under node, with its links followed; none for another program.
        std::function<std::optional<std::string>(std::int32_t pid)> scriptPath;
    };

    // More processes than Gemini sessions run at once; past it, ended processes are forgotten.
    static constexpr std::size_t rememberedProcessLimit = 32;

    explicit GeminiToolPolicies(ProcessFacts facts);
    // Over /proc.
    static GeminiToolPolicies system();

    // The policy of the Gemini CLI process that sends this pre-tool call ("_ppid"); the built-in
    // one for any other event, for a call of a remote host, whose process is not this machine's,
    // and for a process that cannot be read. Valid until the next call.
    const GeminiToolPolicy& policyFor(const HookEvent& event);

    std::size_t rememberedProcessCount() const { return processes.size(); }

private:
    struct Remembered {
        TimePoint startTime;
        GeminiToolPolicy policy;
    };

    void forgetEndedProcesses();

    ProcessFacts facts;
    std::map<std::int32_t, Remembered> processes;
};

} // namespace torvel
