#include "TorvelCore/Session/SessionSnapshot.h"

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Text.h"

#include <array>
#include <memory>
#include <mutex>
#include <utility>

namespace torvel {

namespace {

// Spellings that hooks, processes and stored records use for a built-in source.
const std::map<std::string, std::string, std::less<>>& aliasTable() {
    static const auto* table = new std::map<std::string, std::string, std::less<>>{
        {"cursor-agent", "cursor-cli"},
        {"cursoragent", "cursor-cli"},
        {"cursorcli", "cursor-cli"},
        {"trae-cn", "traecn"},
        {"trae_cn", "traecn"},
        {"trae cn", "traecn"},
        {"traecli", "traecli"},
        {"qodercli", "qoder-cli"},
        {"qoder-work", "qoderwork"},
        {"qoder work", "qoderwork"},
        {"factory", "droid"},
        {"codebuddycn", "codybuddycn"},
        {"codybuddy-cn", "codybuddycn"},
        {"step-fun", "stepfun"},
        {"step fun", "stepfun"},
        {"ag", "antigravity"},
        {"anti-gravity", "antigravity"},
        {"anti gravity", "antigravity"},
        {"googleantigravity", "google-antigravity"},
        {"google antigravity", "google-antigravity"},
        {"google-anti-gravity", "google-antigravity"},
        {"antigravity-ide", "google-antigravity"},
        {"antigravity-cli", "google-antigravity"},
        {"agy", "google-antigravity"},
        {"work-buddy", "workbuddy"},
        {"work body", "workbuddy"},
        {"work-body", "workbuddy"},
        {"workbody", "workbuddy"},
        {"hermes-agent", "hermes"},
        {"hermes-agents", "hermes"},
        {"hermes agent", "hermes"},
        {"hermes agents", "hermes"},
        {"open-claw", "openclaw"},
        {"open claw", "openclaw"},
        {"clawdbot", "openclaw"},
        {"qwen-code", "qwen"},
        {"qwencode", "qwen"},
        {"kimi-cli", "kimi"},
        {"kimicli", "kimi"},
        {"kimi-code", "kimi"},
        {"kimicode", "kimi"},
        {"kimi_code", "kimi"},
        {"kimi-code-cli", "kimi"},
        {"kimicodecli", "kimi"},
        {"kimi_code_cli", "kimi"},
        {"omp", "pi"},
        {"oh-my-pi", "pi"},
        {"oh my pi", "pi"},
        {"kiro-cli", "kiro"},
        {"kirocli", "kiro"},
        {"z-code", "zcode"},
        {"z code", "zcode"},
    };
    return *table;
}

// Longer forms of a few sources (versions, regions, editions), tried in order; the first prefix wins.
struct PrefixRule {
    std::string_view prefix;
    std::string_view source;
};

constexpr std::array<PrefixRule, 15> prefixRules = {{
    {"google-antigravity", "google-antigravity"},
    {"googleantigravity", "google-antigravity"},
    {"antigravity", "antigravity"},
    {"workbuddy", "workbuddy"},
    {"hermes", "hermes"},
    {"openclaw", "openclaw"},
    {"qwen", "qwen"},
    {"kiro", "kiro"},
    {"kimi", "kimi"},
    {"codybuddycn", "codybuddycn"},
    {"codebuddycn", "codybuddycn"},
    {"stepfun", "stepfun"},
    {"traecn", "traecn"},
    {"traecli", "traecli"},
    {"trae", "trae"},
}};

const std::map<std::string, std::string, std::less<>>& builtInLabelTable() {
    static const auto* labels = new std::map<std::string, std::string, std::less<>>{
        {"claude", "Claude"},
        {"codex", "Codex"},
        {"gemini", "Gemini"},
        {"cursor", "Cursor"},
        {"cursor-cli", "Cursor CLI"},
        {"trae", "Trae"},
        {"traecn", "Trae CN"},
        {"traecli", "Traecli"},
        {"qoder", "Qoder"},
        {"qoder-cli", "Qoder CLI"},
        {"qoderwork", "QoderWork"},
        {"droid", "Factory"},
        {"codebuddy", "CodeBuddy"},
        {"codybuddycn", "CodyBuddyCN"},
        {"stepfun", "StepFun"},
        {"opencode", "OpenCode"},
        {"antigravity", "AntiGravity"},
        {"google-antigravity", "Google Antigravity"},
        {"workbuddy", "WorkBuddy"},
        {"hermes", "Hermes"},
        {"openclaw", "OpenClaw"},
        {"qwen", "Qwen Code"},
        {"kimi", "Kimi Code CLI"},
        {"pi", "Pi"},
        {"kiro", "Kiro"},
        {"cline", "Cline"},
        {"zcode", "ZCode"},
        {"cowork", "Cowork"},
        {"claudechat", "Claude Chat"},
    };
    return *labels;
}

// What this file reads of the custom agents document: its source ids and their display names.
struct CustomAgents {
    std::set<std::string> sources;
    std::map<std::string, std::string, std::less<>> names;
};

// The entry's "source" trimmed and lower-cased; empty when missing or not text.
std::string customSourceOf(const JSON& entry) {
    const std::optional<std::string> source = JSONReading::string(entry, "source");
    if (!source) return {};
    return Text::lowercased(Text::trimmed(*source));
}

// A document that is not an array of objects contributes nothing at all.
CustomAgents decodeCustomAgents(std::string_view bytes) {
    CustomAgents agents;
    const std::optional<JSON> document = JSONReading::parse(bytes);
    if (!document || !document->is_array()) return agents;
    for (const JSON& entry : *document) {
        if (!entry.is_object()) return agents;
    }
    for (const JSON& entry : *document) {
        std::string source = customSourceOf(entry);
        if (source.empty()) continue;
        agents.sources.insert(source);
        const std::optional<std::string> name = JSONReading::string(entry, "name");
        if (!name) continue;
        std::string trimmedName = Text::trimmed(*name);
        if (trimmedName.empty()) continue;
        agents.names.insert_or_assign(std::move(source), std::move(trimmedName));
    }
    return agents;
}

struct DecodedDocument {
    Bytes bytes;
    CustomAgents agents;
};

// Parsing dominates every normalisation that is not a built-in id, so the last decoded
// document is kept and reused while the provider hands out the very same bytes. The
// provider is still asked on every call, so a changed document counts at once.
class LastDecodedDocument {
public:
    std::shared_ptr<const DecodedDocument> read() const {
        std::lock_guard guard(lock);
        return stored;
    }
    void write(std::shared_ptr<const DecodedDocument> document) {
        std::lock_guard guard(lock);
        stored.swap(document);
    }

private:
    mutable std::mutex lock;
    std::shared_ptr<const DecodedDocument> stored;
};

LastDecodedDocument& lastDecodedDocument() {
    static auto* last = new LastDecodedDocument();
    return *last;
}

std::shared_ptr<const CustomAgents> currentCustomAgents() {
    static const auto* none = new std::shared_ptr<const CustomAgents>(std::make_shared<const CustomAgents>());
    // The provider may read settings itself, so it is called outside the holder's lock.
    const auto provider = SessionSnapshot::customCLIConfigsProvider();
    std::optional<Bytes> bytes = provider ? provider() : std::nullopt;
    if (!bytes) return *none;
    std::shared_ptr<const DecodedDocument> decoded = lastDecodedDocument().read();
    if (!decoded || decoded->bytes != *bytes) {
        CustomAgents agents = decodeCustomAgents(asStringView(*bytes));
        decoded = std::make_shared<const DecodedDocument>(DecodedDocument{std::move(*bytes), std::move(agents)});
        lastDecodedDocument().write(decoded);
    }
    return {decoded, &decoded->agents};
}

} // namespace

const std::set<std::string>& SessionSnapshot::supportedSources() {
    static const auto* sources = new std::set<std::string>{
        "claude",    "codex",     "gemini",       "cursor",      "cursor-cli",         "trae",
        "traecn",    "traecli",   "copilot",      "qoder",       "qoder-cli",          "qoderwork",
        "droid",     "codebuddy", "codybuddycn",  "stepfun",     "opencode",           "antigravity",
        "google-antigravity",     "workbuddy",    "hermes",      "openclaw",           "qwen",
        "kimi",      "pi",        "kiro",         "cline",       "zcode",              "cowork",
        "claudechat",
    };
    return *sources;
}

const std::set<std::string>& SessionSnapshot::ideHostSources() {
    static const auto* sources = new std::set<std::string>{
        "cursor", "trae", "traecn", "qoder", "codebuddy", "codybuddycn", "stepfun", "antigravity", "google-antigravity",
    };
    return *sources;
}

const std::set<std::string>& SessionSnapshot::ideCompletionSources() {
    static const auto* sources = new std::set<std::string>{
        "cursor", "cursor-cli", "qoder", "qoder-cli", "trae", "traecn", "codebuddy", "codybuddycn",
    };
    return *sources;
}

std::set<std::string> SessionSnapshot::loadCustomSources() { return currentCustomAgents()->sources; }

std::optional<std::string> SessionSnapshot::normalizedSupportedSource(std::optional<std::string_view> raw) {
    if (!raw) return std::nullopt;
    std::string source = Text::lowercased(Text::trimmed(*raw));
    if (source.empty()) return std::nullopt;
    if (const auto alias = aliasTable().find(source); alias != aliasTable().end()) source = alias->second;
    if (supportedSources().contains(source) || currentCustomAgents()->sources.contains(source)) return source;
    for (const PrefixRule& rule : prefixRules) {
        if (source.starts_with(rule.prefix)) return std::string(rule.source);
    }
    return std::nullopt;
}

const std::map<std::string, std::string, std::less<>>& SessionSnapshot::builtInSourceLabels() {
    return builtInLabelTable();
}

std::string SessionSnapshot::sourceDisplayLabel(std::string_view source) {
    if (const auto label = builtInLabelTable().find(source); label != builtInLabelTable().end()) return label->second;
    const auto custom = currentCustomAgents();
    if (const auto name = custom->names.find(source); name != custom->names.end()) return name->second;
    return Text::capitalized(source);
}

std::string SessionSnapshot::sourceLabel() const { return sourceDisplayLabel(source); }

} // namespace torvel
