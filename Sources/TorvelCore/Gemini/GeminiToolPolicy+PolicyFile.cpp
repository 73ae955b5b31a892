#include "TorvelCore/Gemini/GeminiToolPolicy.h"

#include "TorvelCore/Support/FileContents.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

// Kept apart from the built-in policy, so the bridge's lookup never links the TOML reader.
#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

namespace torvel {

namespace {

using Rule = GeminiToolPolicy::Rule;
using Decision = GeminiToolPolicy::Decision;

// A policy file is a few kilobytes; anything far larger is no policy of Gemini's.
constexpr std::size_t maximumPolicyBytes = 1024 * 1024;
// Gemini ranks a file's rules from 0 to 999, within the rank of the folder they come from.
constexpr std::int64_t maximumPriority = 999;
// More files than an install ships; the rest of a folder that holds more is not read.
constexpr std::size_t maximumPolicyFiles = 64;

// The keys of a rule that narrow nothing beyond its tools and modes: how it decides and ranks, what
// it is called and the words of a refusal. Any other key (argsPattern, commandPrefix, interactive,
// toolAnnotations, subagent, allowRedirection, ...) makes the rule hold only sometimes.
constexpr std::array<std::string_view, 7> unconditionalKeys{"toolName", "decision", "priority", "modes",
                                                            "name",     "denyMessage", "deny_message"};
// Names a server of MCP tools: the rule is about those tools only.
constexpr std::string_view mcpServerKey = "mcpName";

std::optional<Decision> decision(const toml::node* node) {
    const std::optional<std::string_view> word = node ? node->value_exact<std::string_view>() : std::nullopt;
    if (word == "allow") return Decision::allow;
    if (word == "deny") return Decision::deny;
    if (word == "ask_user") return Decision::askUser;
    return std::nullopt;
}

std::optional<unsigned> mode(std::string_view name) {
    if (name == "default") return GeminiToolPolicy::defaultMode;
    if (name == "autoEdit") return GeminiToolPolicy::autoEditMode;
    if (name == "yolo") return GeminiToolPolicy::yoloMode;
    if (name == "plan") return GeminiToolPolicy::planMode;
    return std::nullopt;
}

// A list of the modes Gemini knows; none for anything else.
std::optional<unsigned> modes(const toml::node& node) {
    const toml::array* list = node.as_array();
    if (!list) return std::nullopt;
    unsigned bits = 0;
    for (const toml::node& element : *list) {
        const std::optional<std::string_view> name = element.value_exact<std::string_view>();
        const std::optional<unsigned> bit = name ? mode(*name) : std::nullopt;
        if (!bit) return std::nullopt;
        bits |= *bit;
    }
    return bits;
}

// The rule's tool names; none when one is not a name Gemini reads (no text, or empty), for then
// Gemini does not read the rule as written.
std::optional<std::vector<std::string>> toolNames(const toml::node& node) {
    std::vector<std::string> names;
    const auto add = [&names](const toml::node& element) {
        const std::optional<std::string_view> name = element.value_exact<std::string_view>();
        if (!name || name->empty()) return false;
        names.emplace_back(*name);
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

std::optional<Rule> rule(const toml::table& table) {
    const toml::node* names = table.get("toolName");
    const std::optional<std::vector<std::string>> tools = names ? toolNames(*names) : std::nullopt;
    const std::optional<Decision> decided = decision(table.get("decision"));
    const std::optional<std::int64_t> priority = table["priority"].value_exact<std::int64_t>();
    if (!tools || !decided || !priority || *priority < 0 || *priority > maximumPriority) return std::nullopt;
    Rule read{*tools, *decided, *priority};
    if (const toml::node* listed = table.get("modes")) {
        const std::optional<unsigned> bits = modes(*listed);
        if (!bits) return std::nullopt;
        read.modes = *bits;
    }
    for (const auto& [key, value] : table) {
        if (key.str() == mcpServerKey) {
            read.mcpOnly = true;
        } else if (std::find(unconditionalKeys.begin(), unconditionalKeys.end(), key.str()) == unconditionalKeys.end()) {
            read.conditional = true;
        }
    }
    return read;
}

void order(std::vector<Rule>& rules) {
    std::stable_sort(rules.begin(), rules.end(), [](const Rule& a, const Rule& b) { return a.priority > b.priority; });
}

} // namespace

std::optional<GeminiToolPolicy> GeminiToolPolicy::fromPolicyText(std::string_view text) {
    toml::parse_result parsed = toml::parse(text);
    if (!parsed) return std::nullopt;
    const toml::array* tables = parsed.table()["rule"].as_array();
    if (!tables) return std::nullopt;
    GeminiToolPolicy policy;
    for (const toml::node& node : *tables) {
        const toml::table* table = node.as_table();
        if (std::optional<Rule> read = table ? rule(*table) : std::nullopt) policy.rules.push_back(std::move(*read));
    }
    if (policy.rules.empty()) return std::nullopt;
    order(policy.rules);
    return policy;
}

GeminiToolPolicy GeminiToolPolicy::ofInstall(const std::string& policyFolderPath) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(policyFolderPath, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".toml") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    if (files.size() > maximumPolicyFiles) files.resize(maximumPolicyFiles);
    GeminiToolPolicy policy;
    for (const std::filesystem::path& file : files) {
        const std::optional<Bytes> bytes = FileContents::read(file.string(), maximumPolicyBytes);
        const std::optional<GeminiToolPolicy> read = bytes ? fromPolicyText(asStringView(*bytes)) : std::nullopt;
        if (read) policy.rules.insert(policy.rules.end(), read->rules.begin(), read->rules.end());
    }
    if (policy.rules.empty()) return builtIn();
    order(policy.rules);
    return policy;
}

} // namespace torvel
