#include "TorvelCore/Gemini/GeminiToolPolicy.h"

#include "TorvelCore/Support/PathString.h"

#include <algorithm>
#include <array>

namespace torvel {

namespace {

// Gemini CLI 0.72.0's bundle/policies/read-only.toml, sorted.
constexpr std::array<std::string_view, 18> builtInNames{
    "cli_help",
    "codebase_investigator",
    "complete_task",
    "get_internal_docs",
    "glob",
    "google_web_search",
    "grep_search",
    "list_directory",
    "list_mcp_resources",
    "read_file",
    "read_mcp_resource",
    "tracker_add_dependency",
    "tracker_create_task",
    "tracker_get_task",
    "tracker_list_tasks",
    "tracker_update_task",
    "tracker_visualize",
    "update_topic",
};

static_assert(std::is_sorted(builtInNames.begin(), builtInNames.end()));

} // namespace

const GeminiToolPolicy& GeminiToolPolicy::builtIn() {
    static const GeminiToolPolicy policy{{builtInNames.begin(), builtInNames.end()}};
    return policy;
}

bool GeminiToolPolicy::builtInRunsWithoutAsking(std::string_view toolName) {
    return std::binary_search(builtInNames.begin(), builtInNames.end(), toolName);
}

std::string GeminiToolPolicy::policyFile(std::string_view scriptPath) {
    return PathString::appendingPathComponent(PathString::deletingLastPathComponent(scriptPath),
                                              "policies/read-only.toml");
}

} // namespace torvel
