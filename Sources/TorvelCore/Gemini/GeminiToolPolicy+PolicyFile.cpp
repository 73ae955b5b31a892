#include "TorvelCore/Gemini/GeminiToolPolicy.h"

#include "TorvelCore/Support/FileContents.h"

#include <algorithm>
#include <array>
#include <vector>

// Kept apart from the built-in list, so the bridge's lookup never links the TOML reader.
#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

namespace torvel {

namespace {

// The policy file is a few kilobytes; anything far larger is no policy of Gemini's.
constexpr std::size_t maximumPolicyBytes = 1024 * 1024;

// The keys of a rule that narrow nothing: which tools, how it ranks, what it is called and the
// words of a refusal. Any other key (modes, interactive, argsPattern, commandPrefix, mcpName,
// subagent, toolAnnotations, ...) makes the rule hold only sometimes.
constexpr std::array<std::string_view, 6> unconditionalKeys{"toolName", "decision",    "priority",
                                                            "name",     "denyMessage", "deny_message"};

bool isUnconditional(const toml::table& rule) {
    for (const auto& [key, value] : rule) {
        if (std::find(unconditionalKeys.begin(), unconditionalKeys.end(), key.str()) == unconditionalKeys.end()) {
            return false;
        }
    }
    return true;
}

// The rule's tool names; none when one is not a name Gemini reads (no text, or empty), for then
// Gemini does not read the rule as written.
std::optional<std::vector<std::string_view>> toolNames(const toml::node& node) {
    std::vector<std::string_view> names;
    const auto add = [&names](const toml::node& element) {
        const std::optional<std::string_view> name = element.value_exact<std::string_view>();
        if (!name || name->empty()) return false;
        names.push_back(*name);
        return true;
    };
    if (const toml::array* list = node.as_array()) {
        for (const toml::node& element : *list) {
            if (!add(element)) return std::nullopt;
        }
    } else if (!add(node)) {
        return std::nullopt;
    }
    return names;
}

void addAllowedNames(const toml::table& rule, GeminiToolPolicy& into) {
    if (rule["decision"].value_exact<std::string_view>() != "allow" || !isUnconditional(rule)) return;
    const toml::node* node = rule.get("toolName");
    const std::optional<std::vector<std::string_view>> names = node ? toolNames(*node) : std::nullopt;
    if (!names) return;
    for (std::string_view name : *names) {
        // A wildcard stands for tools no list here can name.
        if (name.find('*') == std::string_view::npos) into.toolsRunWithoutAsking.emplace(name);
    }
}

} // namespace

std::optional<GeminiToolPolicy> GeminiToolPolicy::fromPolicyText(std::string_view text) {
    toml::parse_result parsed = toml::parse(text);
    if (!parsed) return std::nullopt;
    const toml::array* rules = parsed.table()["rule"].as_array();
    if (!rules) return std::nullopt;
    GeminiToolPolicy policy;
    for (const toml::node& rule : *rules) {
        if (const toml::table* table = rule.as_table()) addAllowedNames(*table, policy);
    }
    if (policy.toolsRunWithoutAsking.empty()) return std::nullopt;
    return policy;
}

GeminiToolPolicy GeminiToolPolicy::ofInstall(const std::string& policyFilePath) {
    const std::optional<Bytes> bytes = FileContents::read(policyFilePath, maximumPolicyBytes);
    if (!bytes) return builtIn();
    return fromPolicyText(asStringView(*bytes)).value_or(builtIn());
}

} // namespace torvel
