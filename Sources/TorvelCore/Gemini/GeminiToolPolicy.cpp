#include "TorvelCore/Gemini/GeminiToolPolicy.h"

#include "TorvelCore/Support/PathString.h"

#include <algorithm>

namespace torvel {

namespace {

using Rule = GeminiToolPolicy::Rule;
using Decision = GeminiToolPolicy::Decision;

constexpr std::string_view subagentHandOff = "invoke_agent";
constexpr std::string_view mcpToolPrefix = "mcp_";

// Gemini names an MCP server's tools "mcp_<server>_<tool>".
bool isMCPToolName(std::string_view name) { return name.starts_with(mcpToolPrefix); }

enum class Match { none, perhaps, surely };

// Whether the rule is one of the tool's. A rule of MCP servers' tools, or one naming a pattern of a
// server's tools ("mcp_files_*"), is one of such a tool's perhaps: whether it is depends on the
// server Gemini knows the tool from.
Match ruleNames(const Rule& rule, std::string_view name) {
    if (rule.mcpOnly && !isMCPToolName(name)) return Match::none;
    const Match named = rule.mcpOnly ? Match::perhaps : Match::surely;
    Match match = Match::none;
    for (const std::string& pattern : rule.toolNames) {
        if (pattern == "*") return named;
        if (pattern.ends_with('*')) {
            if (name.starts_with(std::string_view(pattern).substr(0, pattern.size() - 1))) match = Match::perhaps;
        } else if (pattern == name) {
            return named;
        }
    }
    return match;
}

Match ruleNamesAny(const Rule& rule, const std::vector<std::string_view>& names) {
    Match best = Match::none;
    for (std::string_view name : names) best = std::max(best, ruleNames(rule, name));
    return best;
}

// Gemini takes the first rule of the highest priority that holds for the call, and asks where none
// does (yolo mode allows then). Rules of one priority are taken as a whole, so the order Gemini
// read them in does not matter: one that asks may ask, one that holds without condition decides.
bool decidesWithoutAsking(const std::vector<Rule>& rules, const std::vector<std::string_view>& names, unsigned mode) {
    for (auto level = rules.begin(); level != rules.end();) {
        const auto next = std::find_if(level, rules.end(), [&](const Rule& rule) { return rule.priority != level->priority; });
        bool decided = false;
        for (auto rule = level; rule != next; ++rule) {
            if ((rule->modes & mode) == 0) continue;
            const Match match = ruleNamesAny(*rule, names);
            if (match == Match::none) continue;
            if (rule->decision == Decision::askUser) return false;
            if (match == Match::surely && !rule->conditional) decided = true;
        }
        if (decided) return true;
        level = next;
    }
    return mode == GeminiToolPolicy::yoloMode;
}

} // namespace

const GeminiToolPolicy& GeminiToolPolicy::builtIn() {
    // Gemini CLI 0.72.0's rules, made on first use: the bridge reads them only for a Gemini call.
    static const GeminiToolPolicy policy{{
        // read-only.toml, sorted
        Rule{{"cli_help", "codebase_investigator", "complete_task", "get_internal_docs", "glob", "google_web_search",
              "grep_search", "list_directory", "list_mcp_resources", "read_file", "read_mcp_resource",
              "tracker_add_dependency", "tracker_create_task", "tracker_get_task", "tracker_list_tasks",
              "tracker_update_task", "tracker_visualize", "update_topic"},
             Decision::allow, 50},
        // agents.toml: a hand-off to a subagent, outside plan mode
        Rule{{std::string(subagentHandOff)}, Decision::allow, 50, defaultMode | autoEditMode | yoloMode},
        // plan.toml: Gemini's own two subagents (by their arguments) and nothing else of what the
        // rules above leave to it
        Rule{{std::string(subagentHandOff)}, Decision::allow, 50, planMode, true},
        Rule{{"*"}, Decision::deny, 40, planMode},
    }};
    return policy;
}

std::string GeminiToolPolicy::policyFolder(std::string_view scriptPath) {
    return PathString::appendingPathComponent(PathString::deletingLastPathComponent(scriptPath), "policies");
}

bool GeminiToolPolicy::runsWithoutAsking(std::string_view toolName, const JSON* toolInput) const {
    std::vector<std::string_view> names{toolName};
    std::optional<std::string> agentName;
    if (toolName == subagentHandOff && toolInput) agentName = JSONReading::string(*toolInput, "agent_name");
    if (agentName) names.push_back(*agentName);
    for (const unsigned mode : {defaultMode, autoEditMode, yoloMode, planMode}) {
        if (!decidesWithoutAsking(rules, names, mode)) return false;
    }
    return true;
}

} // namespace torvel
