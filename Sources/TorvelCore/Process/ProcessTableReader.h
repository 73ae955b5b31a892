#pragma once

#include "TorvelCore/Process/ProcessReader.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The process-table questions the agent finders ask. Each answers none for a process that cannot
// be read (gone, another user's, a kernel thread); a table that leaves a question unset answers
// none to it.
struct ProcessTableReader {
    std::function<std::vector<std::int32_t>()> allPids;
    std::function<std::optional<std::string>(std::int32_t pid)> executablePath;
    std::function<std::optional<std::vector<std::string>>(std::int32_t pid)> arguments;
    // None for a parent of 0 as well.
    std::function<std::optional<std::int32_t>(std::int32_t pid)> parentPid = [](std::int32_t) {
        return std::optional<std::int32_t>();
    };
    // The script a process run by node runs, with its links followed (`ScriptInterpreter::resolvedScript`);
    // none for any other process.
    std::function<std::optional<std::string>(std::int32_t pid)> scriptPath = [](std::int32_t) {
        return std::optional<std::string>();
    };

    // Answers from the given /proc reader, asked afresh every time.
    static ProcessTableReader over(ProcessReader reader);
    static ProcessTableReader system();

    // A reader that asks this one at most once per question for as long as it is held: one
    // list of pids, and one read of each question per process, none-answers remembered too.
    // For one scan only, since a pid reused later would show the old process's facts.
    ProcessTableReader readingEachProcessOnce() const;
};

} // namespace torvel
