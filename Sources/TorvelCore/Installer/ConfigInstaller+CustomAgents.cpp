/*
 * Keeps the user's own agents as one JSON array under a single settings key. Adding and removing
 * each load the whole list, change the copy and save it whole, and every save that reaches the
 * settings moves a counter that caches can compare. The source identifies a record, so both paths
 * trim and lower-case it before looking it up. The mutex here guards the counter alone, not the
 * load, change and save of the list.
 */
#include "TorvelCore/Installer/ConfigInstaller+CustomAgents.h"

#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Text/Text.h"

#include <mutex>
#include <regex>

namespace torvel::ConfigInstaller {

namespace {

// Allocated once and never freed, so code that still runs while statics are destroyed at exit can
// lock it.
std::mutex& generationLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

// Read or changed only while generationLock is held; the function itself does not lock.
std::uint64_t& generation() {
    static std::uint64_t value = 0;
    return value;
}

void saveCustomCLIConfigs(const std::vector<CustomCLIConfig>& records, const InstallerHost& host) {
    // Without a settings store nothing is saved and the counter stays where it was.
    if (!host.defaults) return;
    JSON array = JSON::array();
    for (const CustomCLIConfig& record : records) {
        array.push_back({{"name", record.name}, {"source", record.source}, {"configPath", record.configPath},
                         {"format", record.format}, {"configKey", record.configKey}});
    }
    // With the replace handler, bytes that are not valid UTF-8 become replacement characters; the
    // default handler would throw.
    const std::string text = array.dump(-1, ' ', false, JSON::error_handler_t::replace);
    host.defaults->set(Bytes(text.begin(), text.end()), customCLIConfigsKey);
    // The counter moves after the list is stored, so whoever sees the new number can already load
    // the new list.
    const std::lock_guard<std::mutex> guard(generationLock());
    ++generation();
}

// Compares exactly, so the source must already be lower-cased. Two names are reserved here besides
// those in the built-in table.
bool isReserved(const std::string& source, const InstallerHost& host) {
    if (source == "opencode" || source == "claudechat") return true;
    for (const CLIConfig& cli : builtInCLIs(host)) {
        if (cli.source == source) return true;
    }
    return false;
}

} // namespace

std::variant<CustomCLIConfig, CustomCLIFailure> addCustomCLI(std::string_view name, std::string_view source,
                                                             std::string_view configPath, HookFormat format,
                                                             std::string_view configKey, const InstallerHost& host) {
    // Cleaned before the checks, so a source typed as " My-Agent " is judged and stored as
    // "my-agent".
    CustomCLIConfig record{Text::trimmed(name), Text::lowercased(Text::trimmed(source)), Text::trimmed(configPath),
                           std::string(rawValue(format)), Text::trimmed(configKey)};
    static const std::regex sourcePattern("^[a-z0-9_-]+$");
    // The first check that fails names the reason. Emptiness is tested before the pattern, which
    // would otherwise refuse an empty source as badly formed.
    if (record.name.empty()) return CustomCLIFailure::nameEmpty;
    if (record.source.empty()) return CustomCLIFailure::sourceEmpty;
    if (!std::regex_match(record.source, sourcePattern)) return CustomCLIFailure::sourceFormat;
    if (record.configPath.empty()) return CustomCLIFailure::pathEmpty;
    if (record.configKey.empty()) return CustomCLIFailure::keyEmpty;
    if (isReserved(record.source, host)) return CustomCLIFailure::builtIn;
    std::vector<CustomCLIConfig> records = customCLIConfigs(host);
    bool replaced = false;
    for (CustomCLIConfig& existing : records) {
        // The first record with this source is overwritten where it stands, which keeps the order
        // of the list.
        if (existing.source != record.source) continue;
        existing = record;
        replaced = true;
        break;
    }
    if (!replaced) records.push_back(record);
    saveCustomCLIConfigs(records, host);
    return record;
}

bool removeCustomCLI(std::string_view source, const InstallerHost& host) {
    const std::string wanted = Text::lowercased(Text::trimmed(source));
    std::vector<CustomCLIConfig> records = customCLIConfigs(host);
    const std::size_t before = records.size();
    std::erase_if(records, [&](const CustomCLIConfig& record) { return record.source == wanted; });
    // An unchanged count means no record matched, so nothing is saved and caches stay valid.
    if (records.size() == before) return false;
    saveCustomCLIConfigs(records, host);
    return true;
}

std::vector<std::string> builtInCLINames(const InstallerHost& host) {
    std::vector<std::string> names;
    for (const CLIConfig& cli : builtInCLIs(host)) names.push_back(cli.name);
    return names;
}

// Gives text to show, not a path to open: neither prefix is expanded.
std::string displayCodexPath(std::string_view filename, const InstallerHost& host) {
    const bool set = host.codexHomeVariable && !Text::trimmedWhitespace(*host.codexHomeVariable).empty();
    return (set ? "$CODEX_HOME/" : "~/.codex/") + std::string(filename);
}

std::uint64_t customCLIsGeneration() {
    const std::lock_guard<std::mutex> guard(generationLock());
    return generation();
}

} // namespace torvel::ConfigInstaller
