#pragma once

#include "TorvelCore/Process/ProcessReader.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The three process-table questions the agent finders ask. Each answers none for a process that
// cannot be read (gone, another user's, a kernel thread).
struct ProcessTableReader {
    std::function<std::vector<std::int32_t>()> allPids;
    std::function<std::optional<std::string>(std::int32_t pid)> executablePath;
    std::function<std::optional<std::vector<std::string>>(std::int32_t pid)> arguments;

    // Answers from the given /proc reader, asked afresh every time.
    static ProcessTableReader over(ProcessReader reader);
    static ProcessTableReader system();

    // A reader that asks this one at most once per question for as long as it is held: one
    // list of pids, one path and one argument read per process, none-answers remembered too.
    // For one scan only, since a pid reused later would show the old process's facts.
    ProcessTableReader readingEachProcessOnce() const;
};

} // namespace torvel
