#include "TorvelCore/Session/SessionSnapshot.h"

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace torvel {

namespace {

// Spellings that hooks, processes and stored records use for a built-in source, in byte order so
// that a lookup is a binary search over a table fixed at compile time.
struct Alias {
    std::string_view spelling;
    std::string_view source;
};

constexpr auto aliases = std::to_array<Alias>({
    {"ag", "antigravity"},
    {"agy", "google-antigravity"},
    {"anti gravity", "antigravity"},
    {"anti-gravity", "antigravity"},
    {"antigravity-cli", "google-antigravity"},
    {"antigravity-ide", "google-antigravity"},
    {"clawdbot", "openclaw"},
    {"codebuddycn", "codybuddycn"},
    {"codybuddy-cn", "codybuddycn"},
    {"cursor-agent", "cursor-cli"},
    {"cursoragent", "cursor-cli"},
    {"cursorcli", "cursor-cli"},
    {"factory", "droid"},
    {"google antigravity", "google-antigravity"},
    {"google-anti-gravity", "google-antigravity"},
    {"googleantigravity", "google-antigravity"},
    {"hermes agent", "hermes"},
    {"hermes agents", "hermes"},
    {"hermes-agent", "hermes"},
    {"hermes-agents", "hermes"},
    {"kimi-cli", "kimi"},
    {"kimi-code", "kimi"},
    {"kimi-code-cli", "kimi"},
    {"kimi_code", "kimi"},
    {"kimi_code_cli", "kimi"},
    {"kimicli", "kimi"},
    {"kimicode", "kimi"},
    {"kimicodecli", "kimi"},
    {"kiro-cli", "kiro"},
    {"kirocli", "kiro"},
    {"oh my pi", "pi"},
    {"oh-my-pi", "pi"},
    {"omp", "pi"},
    {"open claw", "openclaw"},
    {"open-claw", "openclaw"},
    {"qoder work", "qoderwork"},
    {"qoder-work", "qoderwork"},
    {"qodercli", "qoder-cli"},
    {"qwen-code", "qwen"},
    {"qwencode", "qwen"},
    {"step fun", "stepfun"},
    {"step-fun", "stepfun"},
    {"trae cn", "traecn"},
    {"trae-cn", "traecn"},
    {"trae_cn", "traecn"},
    {"traecli", "traecli"},
    {"work body", "workbuddy"},
    {"work-body", "workbuddy"},
    {"work-buddy", "workbuddy"},
    {"workbody", "workbuddy"},
    {"z code", "zcode"},
    {"z-code", "zcode"},
});

static_assert(std::adjacent_find(aliases.begin(), aliases.end(),
                                 [](const Alias& left, const Alias& right) { return left.spelling >= right.spelling; }) ==
                  aliases.end(),
              "aliases must be sorted and unique");

constexpr std::optional<std::string_view> aliasedSource(std::string_view spelling) {
    const auto found = std::lower_bound(aliases.begin(), aliases.end(), spelling,
                                        [](const Alias& alias, std::string_view wanted) { return alias.spelling < wanted; });
    if (found == aliases.end() || found->spelling != spelling) return std::nullopt;
    return found->source;
}

// The built-in sources in byte order: the one list behind both the set and the quick membership test.
constexpr auto builtInSources = std::to_array<std::string_view>({
    "antigravity",
    "claude",
    "claudechat",
    "cline",
    "codebuddy",
    "codex",
    "codybuddycn",
    "copilot",
    "cowork",
    "cursor",
    "cursor-cli",
    "droid",
    "gemini",
    "google-antigravity",
    "hermes",
    "kimi",
    "kiro",
    "openclaw",
    "opencode",
    "pi",
    "qoder",
    "qoder-cli",
    "qoderwork",
    "qwen",
    "stepfun",
    "trae",
    "traecli",
    "traecn",
    "workbuddy",
    "zcode",
});

static_assert(std::adjacent_find(builtInSources.begin(), builtInSources.end(), std::greater_equal<>()) ==
                  builtInSources.end(),
              "built-in sources must be sorted and unique");

bool isBuiltInSource(std::string_view source) {
    return std::binary_search(builtInSources.begin(), builtInSources.end(), source);
}

// The built-in sources no alias folds, which a hook's source mostly is: kept as they are spelled.
// Asked several times for every hook event, so they sit in a small open-addressed table keyed by
// the length and the end bytes: a hit costs one comparison, no hash of the whole text.
constexpr std::size_t plainSlotCount = 64;

constexpr std::size_t plainSlotOf(std::string_view source) {
    const auto byte = [](char c) { return static_cast<std::size_t>(static_cast<unsigned char>(c)); };
    return (source.size() * 3 + byte(source.front()) + byte(source.back()) * 16) % plainSlotCount;
}

constexpr auto plainSources = [] {
    std::array<std::string_view, plainSlotCount> table{};
    for (const std::string_view source : builtInSources) {
        if (aliasedSource(source)) continue;
        std::size_t slot = plainSlotOf(source);
        while (!table[slot].empty()) slot = (slot + 1) % plainSlotCount;
        table[slot] = source;
    }
    return table;
}();

// A free slot ends every probe.
static_assert(builtInSources.size() < plainSlotCount, "the plain source table needs a free slot");

bool isPlainBuiltInSource(std::string_view source) {
    if (source.empty()) return false;
    for (std::size_t slot = plainSlotOf(source); !plainSources[slot].empty(); slot = (slot + 1) % plainSlotCount) {
        if (plainSources[slot] == source) return true;
    }
    return false;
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
    static const auto* sources = new std::set<std::string>(builtInSources.begin(), builtInSources.end());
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

const std::set<std::string>& SessionSnapshot::geminiFamilySources() {
    static const auto* sources = new std::set<std::string>{"gemini", "google-antigravity"};
    return *sources;
}

const std::set<std::string>& SessionSnapshot::ownLogFormSources() {
    // Kimi's wire log.
    static const auto* sources = new std::set<std::string>{"kimi"};
    return *sources;
}

std::set<std::string> SessionSnapshot::loadCustomSources() { return currentCustomAgents()->sources; }

std::optional<std::string> SessionSnapshot::normalizedSupportedSource(std::optional<std::string_view> raw) {
    if (!raw) return std::nullopt;
    // Hooks send a built-in source spelled as it is kept; such a source needs no folding.
    if (isPlainBuiltInSource(*raw)) return std::string(*raw);
    std::string source = Text::lowercased(Text::trimmed(*raw));
    if (source.empty()) return std::nullopt;
    if (const std::optional<std::string_view> alias = aliasedSource(source)) source = *alias;
    if (isBuiltInSource(source) || currentCustomAgents()->sources.contains(source)) return source;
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
