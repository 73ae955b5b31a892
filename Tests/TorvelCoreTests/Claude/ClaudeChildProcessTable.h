/*
 * Stands in for the operating system's process list, so that lookups can be tested without
 * starting processes. A test fills the map by pid, then calls facts() to get four lookup functions
 * that answer from a copy of it. The counters are shared with those functions, so the test can
 * read them after the lookup.
 */
#pragma once

#include "TorvelCore/Claude/ClaudeChildLinkProcessFacts.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace torvel::testing {

// An in-memory process table behind the child-link lookups; it counts the lookups made.
struct ClaudeChildProcessTable {
    // An absent start, argument list or environment means the process exists but that detail is
    // unknown. A parent of 0 means it has none.
    struct Process {
        std::int32_t parent = 0;
        std::optional<TimePoint> start;
        std::optional<std::vector<std::string>> arguments;
        std::optional<std::map<std::string, std::string>> environment;
    };
    std::map<std::int32_t, Process> processes;
    // The counters sit behind shared pointers so that the const facts() can hand them out; a
    // copied table therefore counts into the same numbers.
    std::shared_ptr<int> argumentReads = std::make_shared<int>(0);
    std::shared_ptr<int> liveReads = std::make_shared<int>(0);

    ClaudeChildLink::ProcessFacts facts() const {
        // The functions share this snapshot and keep it alive after the table is gone. Changes
        // made to the map later are not seen, so facts() must be called again after an edit.
        const auto table = std::make_shared<const std::map<std::int32_t, Process>>(processes);
        ClaudeChildLink::ProcessFacts facts;
        facts.live = [table, reads = liveReads](std::int32_t pid) -> std::optional<ClaudeChildLink::ProcessGeneration> {
            // Counted before the search, so a lookup of a missing pid counts too.
            ++*reads;
            const auto found = table->find(pid);
            if (found == table->end()) return std::nullopt;
            return ClaudeChildLink::ProcessGeneration{pid, found->second.start};
        };
        facts.parentOf = [table](std::int32_t pid) -> std::optional<std::int32_t> {
            const auto found = table->find(pid);
            if (found == table->end() || found->second.parent == 0) return std::nullopt;
            return found->second.parent;
        };
        facts.arguments = [table, reads = argumentReads](std::int32_t pid) -> std::optional<std::vector<std::string>> {
            ++*reads;
            const auto found = table->find(pid);
            if (found == table->end()) return std::nullopt;
            return found->second.arguments;
        };
        facts.environment = [table](std::int32_t pid) -> std::optional<std::map<std::string, std::string>> {
            const auto found = table->find(pid);
            if (found == table->end()) return std::nullopt;
            return found->second.environment;
        };
        return facts;
    }
};

} // namespace torvel::testing
