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
};

} // namespace torvel
