#include "Torvel/Installer/ConfigInstaller.h"

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/JSON.h"

#include <optional>
#include <string>

namespace torvel::ConfigInstaller {

namespace {

using Events = std::vector<CLIConfig::Event>;

const Events& commonEvents() {
    static const auto* events = new Events{
        {"UserPromptSubmit", 5, true}, {"PreToolUse", 5, false},  {"PostToolUse", 5, true},
        {"SessionStart", 5, false},    {"SessionEnd", 5, true},   {"Stop", 5, true},
        {"SubagentStart", 5, true},    {"SubagentStop", 5, true}, {"Notification", 86400, false},
        {"PreCompact", 5, true},
    };
    return *events;
}

const Events& customNestedEvents() {
    static const auto* events = new Events{
        {"SessionStart", 5, false}, {"SessionEnd", 5, true}, {"UserPromptSubmit", 5, false},
        {"PreToolUse", 5, false},   {"PostToolUse", 5, false}, {"Stop", 5, false},
    };
    return *events;
}

const Events& cursorEvents() {
    static const auto* events = new Events{
        {"beforeSubmitPrompt", 5, false}, {"beforeShellExecution", 5, false}, {"afterShellExecution", 5, false},
        {"beforeReadFile", 5, false},     {"afterFileEdit", 5, false},        {"beforeMCPExecution", 5, false},
        {"afterMCPExecution", 5, false},  {"afterAgentThought", 5, false},    {"afterAgentResponse", 5, false},
        {"stop", 5, false},
    };
    return *events;
}

const Events& traeCLIEvents() {
    static const auto* events = new Events{
        {"session_start", 5, false},      {"session_end", 5, true},          {"user_prompt_submit", 5, true},
        {"pre_tool_use", 5, false},       {"post_tool_use", 5, true},        {"post_tool_use_failure", 5, true},
        {"permission_request", 86400, false}, {"notification", 86400, false}, {"subagent_start", 5, true},
        {"subagent_stop", 5, true},       {"stop", 5, true},                 {"pre_compact", 5, true},
        {"post_compact", 5, true},
    };
    return *events;
}

const Events& copilotEvents() {
    static const auto* events = new Events{
        {"sessionStart", 5, false}, {"sessionEnd", 5, true},  {"userPromptSubmitted", 5, false},
        {"preToolUse", 5, false},   {"postToolUse", 5, true}, {"errorOccurred", 5, true},
    };
    return *events;
}

const Events& kimiEvents() {
    static const auto* events = new Events{
        {"UserPromptSubmit", 5, true}, {"PreToolUse", 5, false},   {"PostToolUse", 5, true},
        {"PostToolUseFailure", 5, true}, {"Stop", 5, true},         {"SubagentStart", 5, true},
        {"SubagentStop", 5, true},     {"SessionStart", 5, false}, {"SessionEnd", 5, true},
        {"Notification", 600, false},  {"PreCompact", 5, true},
    };
    return *events;
}

const Events& kiroEvents() {
    static const auto* events = new Events{
        {"agentSpawn", 5, false}, {"userPromptSubmit", 5, true}, {"preToolUse", 5, false},
        {"postToolUse", 5, true}, {"stop", 5, true},
    };
    return *events;
}

const Events& hermesEvents() {
    static const auto* events = new Events{
        {"pre_tool_call", 5, false}, {"post_tool_call", 5, false}, {"on_session_start", 5, false},
        {"on_session_end", 5, false}, {"subagent_stop", 5, false},
    };
    return *events;
}

const Events& googleAntigravityEvents() {
    static const auto* events = new Events{
        {"PreToolUse", 86400, false}, {"PostToolUse", 5, false}, {"Stop", 5, false},
    };
    return *events;
}

const Events& zcodeEvents() {
    static const auto* events = new Events{
        {"SessionStart", 5, false},      {"UserPromptSubmit", 5, true}, {"PreToolUse", 5, false},
        {"PermissionRequest", 86400, false}, {"PostToolUse", 5, true},  {"PostToolUseFailure", 5, true},
        {"Stop", 5, true},
    };
    return *events;
}

// The events a custom agent of each format subscribes to.
Events eventsForCustomFormat(HookFormat format) {
    switch (format) {
    case HookFormat::claude: return commonEvents();
    case HookFormat::nested: return customNestedEvents();
    case HookFormat::flat:
    case HookFormat::traeIDE: return cursorEvents();
    case HookFormat::traecli: return traeCLIEvents();
    case HookFormat::copilot: return copilotEvents();
    case HookFormat::kimi: return kimiEvents();
    case HookFormat::kiroAgent: return kiroEvents();
    case HookFormat::none:
    case HookFormat::cline: return {};
    case HookFormat::hermes: return hermesEvents();
    case HookFormat::antigravityNamed: return googleAntigravityEvents();
    case HookFormat::zcode: return zcodeEvents();
    }
    return {};
}

// One stored record; every key is required, as one bad record makes the whole list unreadable.
struct StoredCustomCLI {
    std::string name;
    std::string source;
    std::string configPath;
    std::string format;
    std::string configKey;
};

std::optional<std::vector<StoredCustomCLI>> decodeStoredList(std::string_view bytes) {
    const std::optional<JSON> document = JSONReading::parse(bytes);
    if (!document || !document->is_array()) return std::nullopt;
    std::vector<StoredCustomCLI> records;
    records.reserve(document->size());
    for (const JSON& entry : *document) {
        if (!entry.is_object()) return std::nullopt;
        auto name = JSONReading::string(entry, "name");
        auto source = JSONReading::string(entry, "source");
        auto configPath = JSONReading::string(entry, "configPath");
        auto format = JSONReading::string(entry, "format");
        auto configKey = JSONReading::string(entry, "configKey");
        if (!name || !source || !configPath || !format || !configKey) return std::nullopt;
        records.push_back({std::move(*name), std::move(*source), std::move(*configPath), std::move(*format),
                           std::move(*configKey)});
    }
    return records;
}

} // namespace

std::vector<CLIConfig> customCLIs() {
    // The same stored document the core reads its custom sources from.
    const auto provider = SessionSnapshot::customCLIConfigsProvider();
    const std::optional<Bytes> bytes = provider ? provider() : std::nullopt;
    if (!bytes) return {};
    const auto records = decodeStoredList(asStringView(*bytes));
    if (!records) return {};
    std::vector<CLIConfig> rows;
    rows.reserve(records->size());
    for (const StoredCustomCLI& record : *records) {
        const std::optional<HookFormat> format = hookFormatFromStorageValue(record.format);
        if (!format) continue;
        rows.push_back({record.name, record.source, record.configPath, record.configKey, *format,
                        eventsForCustomFormat(*format)});
    }
    return rows;
}

} // namespace torvel::ConfigInstaller
