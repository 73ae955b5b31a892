/*
 * Builds the table of agents from fixed event lists and the user's stored custom records, and
 * tells whether an agent is present and switched on. The row helper makes each row, builtInCLIs
 * adds the overrides, and allCLIs appends the custom rows. isEnabled reads the stored switch first
 * and turns to detection only when no earlier rule has decided. This code keeps no cache, so rows
 * are built and stored records read again at each call. The event lists are built at program
 * start, so the row builders must not run from another file's static initializers.
 */
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"

#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/Installer/InstallerFiles.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Text/Text.h"

namespace torvel::ConfigInstaller {

namespace {

using Events = std::vector<CLIConfig::Event>;

// PermissionRequest and Notification pair the 86400 limit with async false: the agent waits for
// them, and a 5 there would cut a slow answer short. The names in this row's versionedEvents must
// be spelled as here to match.
const Events claudeCodeEvents{
    {"UserPromptSubmit", 5, true}, {"PreToolUse", 5, false},   {"PostToolUse", 5, true},
    {"PostToolUseFailure", 5, true}, {"PermissionDenied", 5, true}, {"PermissionRequest", 86400, false},
    {"Stop", 5, true},             {"StopFailure", 5, true},   {"SubagentStart", 5, true},
    {"SubagentStop", 5, true},     {"SessionStart", 5, false}, {"SessionEnd", 5, true},
    {"Notification", 86400, false}, {"PreCompact", 5, true},   {"Elicitation", 5, true},
    {"ElicitationResult", 5, true},
};
// SessionEnd is the one entry Codex need not wait for, and its limit is shorter, 3 against 5.
const Events codexEvents{
    {"SessionStart", 5, false}, {"SessionEnd", 3, true},  {"UserPromptSubmit", 5, false}, {"PreToolUse", 5, false},
    {"PostToolUse", 5, false},  {"PermissionRequest", 86400, false}, {"Stop", 5, false},  {"SubagentStart", 5, false},
    {"SubagentStop", 5, false}, {"PreCompact", 5, false}, {"PostCompact", 5, false},
};
// Gemini tells of each ask of its own dialog in a notification it waits on before it shows the
// dialog; the app answers it at once.
const Events geminiEvents{
    {"SessionStart", 10000, false}, {"SessionEnd", 10000, false}, {"BeforeTool", 86400000, false},
    {"AfterTool", 10000, false},    {"BeforeAgent", 10000, false}, {"AfterAgent", 10000, false},
    {"Notification", 10000, false, true},
};
// Shared by the Cursor, Trae and Trae CN rows and by custom agents of the flat and traeIDE
// formats, so an edit here reaches all of them.
const Events cursorEvents{
    {"beforeSubmitPrompt", 5, false}, {"beforeShellExecution", 5, false}, {"afterShellExecution", 5, false},
    {"beforeReadFile", 5, false},     {"afterFileEdit", 5, false},        {"beforeMCPExecution", 5, false},
    {"afterMCPExecution", 5, false},  {"afterAgentThought", 5, false},    {"afterAgentResponse", 5, false},
    {"stop", 5, false},
};
const Events traeCLIEvents{
    {"session_start", 5, false},  {"session_end", 5, true},    {"user_prompt_submit", 5, true},
    {"pre_tool_use", 5, false},   {"post_tool_use", 5, true},  {"post_tool_use_failure", 5, true},
    {"permission_request", 86400, false}, {"notification", 86400, false}, {"subagent_start", 5, true},
    {"subagent_stop", 5, true},   {"stop", 5, true},           {"pre_compact", 5, true},
    {"post_compact", 5, true},
};
// The same thirteen events, limits and async flags as traeCLIEvents, in the same order; only the
// spelling differs, as with session_start and SessionStart.
const Events traeCLINextEvents{
    {"SessionStart", 5, false},  {"SessionEnd", 5, true},     {"UserPromptSubmit", 5, true},
    {"PreToolUse", 5, false},    {"PostToolUse", 5, true},    {"PostToolUseFailure", 5, true},
    {"PermissionRequest", 86400, false}, {"Notification", 86400, false}, {"SubagentStart", 5, true},
    {"SubagentStop", 5, true},   {"Stop", 5, true},           {"PreCompact", 5, true},
    {"PostCompact", 5, true},
};
const Events qoderEvents{
    {"UserPromptSubmit", 5, true}, {"PreToolUse", 5, false},   {"PostToolUse", 5, true},
    {"PostToolUseFailure", 5, true}, {"PermissionRequest", 86400, false}, {"Stop", 5, true},
    {"SubagentStart", 5, true},    {"SubagentStop", 5, true},  {"SessionStart", 5, false},
    {"SessionEnd", 5, true},       {"Notification", 86400, false}, {"PreCompact", 5, true},
};
// Serves the Factory, CodyBuddyCN, StepFun, AntiGravity and WorkBuddy rows and custom agents of
// the claude format. It has no PermissionRequest, so Notification alone has the long limit.
const Events commonEvents{
    {"UserPromptSubmit", 5, true}, {"PreToolUse", 5, false},  {"PostToolUse", 5, true},
    {"SessionStart", 5, false},    {"SessionEnd", 5, true},   {"Stop", 5, true},
    {"SubagentStart", 5, true},    {"SubagentStop", 5, true}, {"Notification", 86400, false},
    {"PreCompact", 5, true},
};
// CodeBuddy Code reads a permission answer back from its "PermissionRequest" hook.
const Events codeBuddyEvents{
    {"UserPromptSubmit", 5, true}, {"PreToolUse", 5, false},  {"PostToolUse", 5, true},
    {"SessionStart", 5, false},    {"SessionEnd", 5, true},   {"Stop", 5, true},
    {"SubagentStart", 5, true},    {"SubagentStop", 5, true}, {"Notification", 86400, false},
    {"PreCompact", 5, true},       {"PostToolUseFailure", 5, true}, {"PermissionRequest", 86400, false},
};
// The long limit sits on PreToolUse here, as this list has no separate permission event.
const Events googleAntigravityEvents{{"PreToolUse", 86400, false}, {"PostToolUse", 5, false}, {"Stop", 5, false}};
const Events hermesEvents{
    {"pre_tool_call", 5, false}, {"post_tool_call", 5, false}, {"on_session_start", 5, false},
    {"on_session_end", 5, false}, {"subagent_stop", 5, false},
};
// Entry for entry the same as qoderEvents, with each limit a thousand times larger: 5 becomes 5000
// and 86400 becomes 86400000. Limits go by the agent's own unit, so a figure copied from another
// list could change the wait.
const Events qwenEvents{
    {"UserPromptSubmit", 5000, true}, {"PreToolUse", 5000, false},  {"PostToolUse", 5000, true},
    {"PostToolUseFailure", 5000, true}, {"PermissionRequest", 86400000, false}, {"Stop", 5000, true},
    {"SubagentStart", 5000, true},    {"SubagentStop", 5000, true}, {"SessionStart", 5000, false},
    {"SessionEnd", 5000, true},       {"Notification", 86400000, false}, {"PreCompact", 5000, true},
};
const Events copilotEvents{
    {"sessionStart", 5, false}, {"sessionEnd", 5, true},  {"userPromptSubmitted", 5, false},
    {"preToolUse", 5, false},   {"postToolUse", 5, true}, {"errorOccurred", 5, true},
    {"agentStop", 5, true},     {"permissionRequest", 86400, false}, {"notification", 5, true},
};
// Kimi only tells of its asks ("PermissionRequest", "PermissionResult") and of a turn that
// failed or was cancelled ("StopFailure", "Interrupt"); none of them waits for an answer.
const Events kimiEvents{
    {"UserPromptSubmit", 5, true},   {"PreToolUse", 5, false},   {"PostToolUse", 5, true},
    {"PostToolUseFailure", 5, true}, {"Stop", 5, true},          {"SubagentStart", 5, true},
    {"SubagentStop", 5, true},       {"SessionStart", 5, false}, {"SessionEnd", 5, true},
    {"Notification", 600, false},    {"PreCompact", 5, true},    {"PermissionRequest", 5, true},
    {"PermissionResult", 5, true},   {"StopFailure", 5, true},   {"Interrupt", 5, true},
};
const Events kiroEvents{
    {"agentSpawn", 5, false}, {"userPromptSubmit", 5, true}, {"preToolUse", 5, false},
    {"postToolUse", 5, true}, {"stop", 5, true},
};
// Cline's command-line agent runs no PreCompact script, which its editor extension does, and runs
// TaskError and SessionShutdown scripts besides the extension's.
const Events clineEvents{
    {"UserPromptSubmit", 5, true}, {"PreToolUse", 5, false}, {"PostToolUse", 5, true}, {"TaskStart", 5, false},
    {"TaskResume", 5, true},       {"TaskCancel", 5, true},  {"TaskComplete", 5, true}, {"PreCompact", 5, true},
    {"TaskError", 5, true},        {"SessionShutdown", 5, true},
};
// The names match zcodeAllowedEvents in the header one for one, so a change to either list calls
// for a look at the other.
const Events zcodeEvents{
    {"SessionStart", 5, false},         {"UserPromptSubmit", 5, true}, {"PreToolUse", 5, false},
    {"PermissionRequest", 86400, false}, {"PostToolUse", 5, true},     {"PostToolUseFailure", 5, true},
    {"Stop", 5, true},
};
const Events customNestedEvents{
    {"SessionStart", 5, false}, {"SessionEnd", 5, true}, {"UserPromptSubmit", 5, false},
    {"PreToolUse", 5, false},   {"PostToolUse", 5, false}, {"Stop", 5, false},
};

// The events are copied, since the lists are shared, and a field not set here keeps its default:
// no overrides, no versioned events, everyProfile false. A row that needs one sets it on the
// returned value.
CLIConfig row(std::string name, std::string source, std::string configPath, HookFormat format, const Events& events,
              std::string configKey = "hooks") {
    CLIConfig cli;
    cli.name = std::move(name);
    cli.source = std::move(source);
    cli.configPath = std::move(configPath);
    cli.configKey = std::move(configKey);
    cli.format = format;
    cli.events = events;
    return cli;
}

// Trims as codexHome does, so that the shown path and the real one agree: a CODEX_HOME of blanks
// counts as unset in both.
bool codexHomeVariableSet(const InstallerHost& host) {
    return host.codexHomeVariable && !Text::trimmedSpacesAndTabs(*host.codexHomeVariable).empty();
}

} // namespace

std::vector<CLIConfig::Event> eventsForCustomFormat(HookFormat format) {
    // There is no default label, so a compiler that warns of unhandled enumerators points here
    // when a format is added. The return after the switch covers a value outside the enumerators.
    switch (format) {
    // A custom agent gets the common list, not Claude Code's own, which holds names such as
    // Elicitation that are tied to a version.
    case HookFormat::claude: return commonEvents;
    case HookFormat::nested: return customNestedEvents;
    case HookFormat::flat:
    case HookFormat::traeIDE: return cursorEvents;
    case HookFormat::traecli: return traeCLIEvents;
    case HookFormat::copilot: return copilotEvents;
    case HookFormat::kimi: return kimiEvents;
    case HookFormat::kiroAgent: return kiroEvents;
    case HookFormat::none:
    case HookFormat::cline: return {};
    case HookFormat::hermes: return hermesEvents;
    case HookFormat::antigravityNamed: return googleAntigravityEvents;
    case HookFormat::zcode: return zcodeEvents;
    }
    return {};
}

std::vector<CLIConfig> builtInCLIs(const InstallerHost& host) {
    const std::string home = host.homeDir;
    std::vector<CLIConfig> rows;
    rows.reserve(28);

    CLIConfig claude = row("Claude Code", "claude", "settings.json", HookFormat::claude, claudeCodeEvents);
    // The lambdas capture copies and not a reference to host, because the rows outlive this call
    // and may outlive the caller's host.
    const std::function<std::string()> claudeDir = host.claudeConfigDir;
    // The test is needed because calling an empty std::function throws. With no function given,
    // fullPath yields ~/.claude/settings.json.
    claude.rootOverride = [claudeDir, home] { return claudeDir ? claudeDir() : home + "/.claude"; };
    // Without this override the user would see ~/settings.json, because configPath is relative to
    // the root override and displayPath does not consult that.
    claude.displayPathOverride = [claudeDir, home] {
        return ClaudeConfigPaths::displayPath((claudeDir ? claudeDir() : home + "/.claude") + "/settings.json", home);
    };
    claude.versionedEvents = {{"PostToolUseFailure", "2.1.89"}, {"PermissionDenied", "2.1.89"},
                              {"Elicitation", "2.1.76"}, {"ElicitationResult", "2.1.76"}};
    claude.everyProfile = true;
    rows.push_back(std::move(claude));

    CLIConfig codex = row("Codex", "codex", "hooks.json", HookFormat::nested, codexEvents);
    // Worked out once when the row is built, unlike the Claude and Kimi folders, which are asked
    // for at each use. With CODEX_HOME set to ~/work, fullPath gives work/hooks.json under the
    // home folder while the user sees $CODEX_HOME/hooks.json.
    const std::string codexFolder = codexHome(host);
    const bool variableSet = codexHomeVariableSet(host);
    codex.rootOverride = [codexFolder] { return codexFolder; };
    codex.displayPathOverride = [variableSet] { return variableSet ? "$CODEX_HOME/hooks.json" : "~/.codex/hooks.json"; };
    rows.push_back(std::move(codex));

    rows.push_back(row("Gemini", "gemini", ".gemini/settings.json", HookFormat::nested, geminiEvents));
    rows.push_back(row("Cursor", "cursor", ".cursor/hooks.json", HookFormat::flat, cursorEvents));
    rows.push_back(row("Trae", "trae", ".trae/hooks.json", HookFormat::traeIDE, cursorEvents));
    rows.push_back(row("Trae CN", "traecn", ".trae-cn/hooks.json", HookFormat::traeIDE, cursorEvents));
    rows.push_back(row("TraeCli", "traecli", ".trae/traecli.yaml", HookFormat::traecli, traeCLIEvents));
    CLIConfig traeNext = row("Trae CLI Next", "traecli-next", ".trae/cli/hooks.json", HookFormat::nested, traeCLINextEvents);
    // The row keeps its own source for its switch, cli_enabled_traecli-next, but hands the bridge
    // the same word as the TraeCli row.
    traeNext.bridgeSourceOverride = "traecli";
    rows.push_back(std::move(traeNext));
    rows.push_back(row("Qoder", "qoder", ".qoder/settings.json", HookFormat::claude, qoderEvents));
    rows.push_back(row("QoderWork", "qoderwork", ".qoderwork/settings.json", HookFormat::claude, qoderEvents));
    rows.push_back(row("Factory", "droid", ".factory/settings.json", HookFormat::claude, commonEvents));
    rows.push_back(row("CodeBuddy", "codebuddy", ".codebuddy/settings.json", HookFormat::claude, codeBuddyEvents));
    rows.push_back(row("CodyBuddyCN", "codybuddycn", ".codybuddycn/settings.json", HookFormat::claude, commonEvents));
    rows.push_back(row("StepFun", "stepfun", ".stepfun/settings.json", HookFormat::claude, commonEvents));
    rows.push_back(row("AntiGravity", "antigravity", ".antigravity/settings.json", HookFormat::claude, commonEvents));
    CLIConfig google = row("Google Antigravity", "google-antigravity", ".gemini/config/hooks.json",
                           HookFormat::antigravityNamed, googleAntigravityEvents, "torvel");
    google.rootOverride = [home] { return home; };
    rows.push_back(std::move(google));
    rows.push_back(row("WorkBuddy", "workbuddy", ".workbuddy/settings.json", HookFormat::claude, commonEvents));
    rows.push_back(row("Hermes", "hermes", ".hermes/config.yaml", HookFormat::hermes, hermesEvents));
    rows.push_back(row("Qwen Code", "qwen", ".qwen/settings.json", HookFormat::claude, qwenEvents));
    rows.push_back(row("Copilot", "copilot", ".copilot/hooks/torvel.json", HookFormat::copilot, copilotEvents));

    CLIConfig kimi = row("Kimi Code CLI", "kimi", "config.toml", HookFormat::kimi, kimiEvents);
    const InstallerHost kimiHost = host;
    kimi.rootOverride = [kimiHost] { return kimiHome(kimiHost); };
    kimi.displayPathOverride = [kimiHost] {
        // The suffix test tells the two folders apart, because "/.kimi-code" does not end with
        // "/.kimi".
        return kimiHome(kimiHost).ends_with("/.kimi") ? "~/.kimi/config.toml" : "~/.kimi-code/config.toml";
    };
    rows.push_back(std::move(kimi));

    rows.push_back(row("Kiro", "kiro", ".kiro/agents/torvel.json", HookFormat::kiroAgent, kiroEvents));
    // The empty last argument replaces the default "hooks" key, as there is no hook map to name;
    // the next four rows have no events either.
    rows.push_back(row("Cline", "cline", "Documents/Cline/Hooks", HookFormat::cline, clineEvents, ""));
    rows.push_back(row("Pi", "pi", ".pi/agent/extensions/torvel.ts", HookFormat::none, {}, ""));
    rows.push_back(row("Oh My Pi", "omp", ".omp/agent/extensions/torvel.ts", HookFormat::none, {}, ""));
    rows.push_back(row("OpenClaw", "openclaw", ".openclaw/torvel-plugin/index.ts", HookFormat::none, {}, ""));
    rows.push_back(row("Cowork", "cowork", "", HookFormat::none, {}, ""));
    rows.push_back(row("ZCode", "zcode", ".zcode/cli/config.json", HookFormat::zcode, zcodeEvents));
    return rows;
}

std::optional<CLIConfig> builtInClaudeCLI(const InstallerHost& host) {
    for (CLIConfig& cli : builtInCLIs(host)) {
        // The explicit move is needed because cli is a reference. The temporary list lives until
        // the loop ends, so its element can be moved from.
        if (cli.source == "claude") return std::move(cli);
    }
    return std::nullopt;
}

std::vector<CustomCLIConfig> decodeCustomCLIConfigs(const std::optional<Bytes>& stored) {
    if (!stored) return {};
    const std::optional<JSON> document = JSONReading::parse(asStringView(*stored));
    if (!document || !document->is_array()) return {};
    std::vector<CustomCLIConfig> records;
    for (const JSON& entry : *document) {
        // An entry that is not an object also discards the records already read: two good entries
        // followed by a number give an empty result.
        if (!entry.is_object()) return {};
        auto name = JSONReading::string(entry, "name");
        auto source = JSONReading::string(entry, "source");
        auto configPath = JSONReading::string(entry, "configPath");
        auto format = JSONReading::string(entry, "format");
        auto configKey = JSONReading::string(entry, "configKey");
        // One bad record makes the whole list unreadable.
        if (!name || !source || !configPath || !format || !configKey) return {};
        records.push_back({std::move(*name), std::move(*source), std::move(*configPath), std::move(*format),
                           std::move(*configKey)});
    }
    return records;
}

std::vector<CustomCLIConfig> customCLIConfigs(const InstallerHost& host) {
    if (!host.defaults) return {};
    return decodeCustomCLIConfigs(host.defaults->dataForKey(customCLIConfigsKey));
}

std::vector<CLIConfig> customCLIsFrom(const std::vector<CustomCLIConfig>& records) {
    std::vector<CLIConfig> rows;
    for (const CustomCLIConfig& record : records) {
        const std::optional<HookFormat> format = hookFormatFromStorageValue(record.format);
        // An unknown format costs only this record, unlike the decoding step, where one bad entry
        // loses all. Two records, one with an unknown format, give one row.
        if (!format) continue;
        rows.push_back(row(record.name, record.source, record.configPath, *format, eventsForCustomFormat(*format),
                           record.configKey));
    }
    return rows;
}

std::vector<CLIConfig> customCLIs(const InstallerHost& host) { return customCLIsFrom(customCLIConfigs(host)); }

std::vector<CLIConfig> allCLIs(const InstallerHost& host) {
    // Built-in rows come first, so a search that stops at the first match, as in cliExists, finds
    // the built-in row when a custom one repeats its source.
    std::vector<CLIConfig> rows = builtInCLIs(host);
    for (CLIConfig& cli : customCLIs(host)) rows.push_back(std::move(cli));
    return rows;
}

std::string codexHome(const InstallerHost& host) {
    const std::string value = host.codexHomeVariable ? Text::trimmedSpacesAndTabs(*host.codexHomeVariable) : std::string();
    if (value.empty()) return host.homeDir + "/.codex";
    if (value == "~") return host.homeDir;
    // "~/work" becomes the work folder under home. A form such as "~other/work" is not expanded
    // and is returned as it is, and so is a relative path.
    if (value.starts_with("~/")) return host.homeDir + "/" + value.substr(2);
    return value;
}

std::string kimiHome(const InstallerHost& host) {
    const std::string kimiCode = host.homeDir + "/.kimi-code";
    const std::string kimi = host.homeDir + "/.kimi";
    // The answer can change between calls: once .kimi-code appears, it wins over an existing
    // .kimi.
    if (InstallerFiles::exists(kimiCode)) return kimiCode;
    if (InstallerFiles::exists(kimi)) return kimi;
    return kimiCode;
}

bool kimiPresenceDetected(const InstallerHost& host) {
    const std::string& home = host.homeDir;
    return InstallerFiles::exists(home + "/.kimi-code") || InstallerFiles::exists(home + "/.kimi") ||
           InstallerFiles::isExecutableFile(home + "/.kimi-code/bin/kimi") ||
           InstallerFiles::exists(home + "/.kimi-code/config.toml") || InstallerFiles::exists(home + "/.kimi/config.toml");
}

bool cliExists(std::string_view source, const InstallerHost& host) {
    const std::string& home = host.homeDir;
    // These two are judged by the desktop app and not by a folder. Neither claudechat nor opencode
    // has a built-in row, so the table walk below could find them only through a custom one.
    if (source == "cowork" || source == "claudechat") return host.claudeDesktopInstalled;
    if (source == "opencode") return InstallerFiles::exists(opencodeDir(host));
    if (source == "pi") return InstallerFiles::exists(piAgentDir(host));
    if (source == "omp") return InstallerFiles::exists(ompAgentDir(host));
    if (source == "openclaw") return InstallerFiles::exists(openclawDir(host));
    // The row's file lies in .copilot/hooks, so the general rule below could miss a .copilot
    // folder that has no hooks folder yet.
    if (source == "copilot") return InstallerFiles::exists(home + "/.copilot");
    if (source == "cline") {
        // The editor extension keeps a global storage folder named by its publisher-qualified id.
        for (const std::string& name : InstallerFiles::listNames(home + "/.config/Code/User/globalStorage")) {
            if (name.ends_with(".claude-dev")) return true;
        }
        // The command-line agent keeps its settings and sessions in ~/.cline.
        return InstallerFiles::exists(home + "/Documents/Cline") || InstallerFiles::exists(home + "/.cline");
    }
    if (source == "google-antigravity") {
        return InstallerFiles::exists(home + "/.gemini/config") || InstallerFiles::exists(home + "/.gemini/antigravity-cli");
    }
    if (source == "zcode") return InstallerFiles::exists(home + "/.zcode");
    if (source == "kimi") return kimiPresenceDetected(host);
    for (const CLIConfig& cli : allCLIs(host)) {
        // The folder of the configuration file stands for the agent, so ~/.gemini is enough for
        // Gemini even without its settings.json. The first row with the source decides, and later
        // ones are not tried.
        if (cli.source == source) return InstallerFiles::exists(InstallerFiles::folderOf(cli.fullPath(home)));
    }
    return false;
}

bool isEnabled(std::string_view source, const InstallerHost& host, const std::function<bool(std::string_view)>& detected) {
    const std::string key = std::string(enabledKeyPrefix) + std::string(source);
    // Asks whether a value is stored before reading it, so that a switch stored as off is kept
    // apart from one never set. For Gemini the key is cli_enabled_gemini.
    if (host.defaults && host.defaults->objectForKey(key)) return host.defaults->boolForKey(key);
    if (source == "claude" || source == "cowork" || source == "claudechat") return true;
    // These stay off until a switch is stored, even where the agent is detected.
    if (source == "codex" || source == "cline") return false;
    // opencode skips the table check because it has no built-in row. Another source missing from
    // the table, such as a custom agent's, stays off until a switch is stored.
    if (source != "opencode") {
        bool builtIn = false;
        for (const CLIConfig& cli : builtInCLIs(host)) builtIn = builtIn || cli.source == source;
        if (!builtIn) return false;
    }
    // The passed function replaces cliExists for this last step only; it cannot override a stored
    // switch or the fixed answers above.
    return detected ? detected(source) : cliExists(source, host);
}

bool hooksEnabled(std::string_view source, const InstallerHost& host) {
    // This switch beats the general one for Claude Code: stored as false, it turns the hooks off
    // while isEnabled can still say true. Other sources go straight to isEnabled with the default
    // detection.
    if (source == "claude" && host.defaults && host.defaults->objectForKey(claudeHooksEnabledKey)) {
        return host.defaults->boolForKey(claudeHooksEnabledKey);
    }
    return isEnabled(source, host);
}

std::string torvelDir(const InstallerHost& host) { return host.homeDir + "/.torvel"; }
std::string bridgePath(const InstallerHost& host) { return torvelDir(host) + "/torvel-bridge"; }
std::string hookScriptPath(const InstallerHost& host) { return torvelDir(host) + "/torvel-hook.sh"; }
std::string bridgeCommand(const InstallerHost& host) { return bridgePath(host); }
std::string piAgentDir(const InstallerHost& host) { return host.homeDir + "/.pi/agent"; }
// The Pi row in builtInCLIs spells out the same path, so the two must change together; the same
// holds for the Oh My Pi path below.
std::string piExtensionPath(const InstallerHost& host) { return host.homeDir + "/.pi/agent/extensions/torvel.ts"; }
std::string ompAgentDir(const InstallerHost& host) { return host.homeDir + "/.omp/agent"; }
std::string ompExtensionPath(const InstallerHost& host) { return host.homeDir + "/.omp/agent/extensions/torvel.ts"; }
std::string openclawDir(const InstallerHost& host) { return host.homeDir + "/.openclaw"; }
std::string opencodeDir(const InstallerHost& host) { return host.homeDir + "/.config/opencode"; }
// This path and the two below repeat the configPath of the TraeCli, Hermes and ZCode rows, joined
// to the home folder as fullPath joins them.
std::string traecliConfigPath(const InstallerHost& host) { return host.homeDir + "/.trae/traecli.yaml"; }
std::string hermesConfigPath(const InstallerHost& host) { return host.homeDir + "/.hermes/config.yaml"; }
std::string zcodeConfigPath(const InstallerHost& host) { return host.homeDir + "/.zcode/cli/config.json"; }

} // namespace torvel::ConfigInstaller
