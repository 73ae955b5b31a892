#include "TorvelCore/Installer/Dialects/ConfigInstaller+Kimi.h"

#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/HookId.h"
#include "TorvelCore/Installer/InstallerFiles.h"
#include "TorvelCore/Text/Text.h"

#include <cctype>
#include <vector>

namespace torvel::ConfigInstaller {

namespace {

std::vector<std::string> lines(std::string_view text) { return Text::split(text, '\n', false); }

bool isHooksHeader(std::string_view line) { return Text::trimmedSpacesAndTabs(line) == "[[hooks]]"; }
bool isHeader(std::string_view line) { return Text::trimmedSpacesAndTabs(line).starts_with("["); }

void dropTrailingBlankLines(std::vector<std::string>& result) {
    while (!result.empty() && Text::trimmedSpacesAndTabs(result.back()).empty()) result.pop_back();
}

std::string kimiCommand(std::string_view bridge, std::string_view source) {
    bool quote = false;
    for (const char c : bridge) quote = quote || std::isspace(static_cast<unsigned char>(c));
    const std::string path = quote ? "\"" + std::string(bridge) + "\"" : std::string(bridge);
    return path + " --source " + std::string(source);
}

std::string tomlBasicString(std::string_view value) {
    std::string out = "\"";
    for (const char c : value) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

bool isToolEvent(std::string_view event) {
    return event == "PreToolUse" || event == "PostToolUse" || event == "PostToolUseFailure";
}

// Only an assignment at the top level (before any table header) clashes with [[hooks]].
bool isTopLevelHooksAssignment(std::string_view trimmed) { return trimmed.starts_with("hooks ="); }

bool lineIsCommentedHooks(std::string_view trimmed) {
    if (!trimmed.starts_with("#")) return false;
    std::string_view rest = trimmed.substr(1);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    if (!rest.starts_with("hooks")) return false;
    rest.remove_prefix(5);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    return rest.starts_with("=");
}

} // namespace

std::string removeKimiHooks(std::string_view text) {
    const std::vector<std::string> all = lines(text);
    std::vector<std::string> result;
    std::size_t index = 0;
    while (index < all.size()) {
        if (!isHooksHeader(all[index])) {
            result.push_back(all[index++]);
            continue;
        }
        std::size_t end = index + 1;
        while (end < all.size() && !isHeader(all[end])) ++end;
        const std::vector<std::string> table(all.begin() + static_cast<long>(index), all.begin() + static_cast<long>(end));
        if (!HookId::isOurs(Text::join(table, "\n"))) result.insert(result.end(), table.begin(), table.end());
        index = end;
    }
    dropTrailingBlankLines(result);
    return Text::join(result, "\n");
}

std::string kimiHooksDocument(std::string_view text, const CLIConfig& cli, std::string_view bridge) {
    std::vector<std::string> kept;
    bool topLevel = true;
    for (const std::string& line : lines(removeKimiHooks(text))) {
        const std::string trimmed = Text::trimmedSpacesAndTabs(line);
        if (isHeader(line)) topLevel = false;
        if (topLevel && isTopLevelHooksAssignment(trimmed)) {
            kept.emplace_back(kimiLegacyMarker);
            kept.push_back("# " + line);
        } else {
            kept.push_back(line);
        }
    }
    std::string document = Text::join(kept, "\n");
    if (!document.empty() && document.back() != '\n') document += '\n';
    if (!document.empty()) document += '\n';
    std::vector<std::string> tables;
    const std::string command = tomlBasicString(kimiCommand(bridge, cli.bridgeSource()));
    for (const CLIConfig::Event& event : cli.events) {
        std::string table = "[[hooks]]\nevent = \"" + event.name + "\"\ncommand = " + command +
                            "\ntimeout = " + std::to_string(event.timeout);
        if (isToolEvent(event.name)) table += "\nmatcher = \".*\"";
        tables.push_back(std::move(table));
    }
    return document + Text::join(tables, "\n\n") + "\n";
}

std::string kimiUninstalledDocument(std::string_view text) {
    std::vector<std::string> result;
    const std::vector<std::string> all = lines(removeKimiHooks(text));
    for (std::size_t index = 0; index < all.size(); ++index) {
        const std::string trimmed = Text::trimmed(all[index]);
        if (trimmed == kimiLegacyMarker) {
            // Only the line we commented out under our marker comes back.
            if (index + 1 < all.size() && lineIsCommentedHooks(Text::trimmed(all[index + 1]))) {
                std::string restored = all[++index];
                const std::size_t hash = restored.find('#');
                std::size_t after = hash + 1;
                while (after < restored.size() && std::isspace(static_cast<unsigned char>(restored[after]))) ++after;
                result.push_back(restored.substr(0, hash) + restored.substr(after));
            }
            continue;
        }
        result.push_back(all[index]);
    }
    dropTrailingBlankLines(result);
    return Text::join(result, "\n");
}

bool installKimiHooks(const CLIConfig& cli, const InstallerHost& host) {
    const std::string path = cli.fullPath(host.homeDir);
    const InstallerFiles::TextRead read = InstallerFiles::readExisting(path);
    if (!read.text) return false;
    return InstallerFiles::writeText(path, kimiHooksDocument(*read.text, cli, bridgeCommand(host)));
}

bool contentsContainsKimiHook(std::string_view text, std::string_view event) {
    bool inTable = false;
    std::optional<std::string> current;
    for (const std::string& line : lines(text)) {
        const std::string trimmed = Text::trimmedSpacesAndTabs(line);
        if (trimmed == "[[hooks]]") {
            inTable = true;
            current.reset();
            continue;
        }
        if (!inTable) continue;
        if (trimmed.starts_with("[")) {
            inTable = false;
            current.reset();
            continue;
        }
        if (trimmed.starts_with("event = ")) {
            std::string value = Text::trimmedSpacesAndTabs(trimmed.substr(8));
            while (!value.empty() && value.front() == '"') value.erase(0, 1);
            while (!value.empty() && value.back() == '"') value.pop_back();
            current = value;
            continue;
        }
        if (current && *current == event && HookId::isOurs(line)) return true;
    }
    return false;
}

bool isKimiHooksInstalled(const CLIConfig& cli, const InstallerHost& host) {
    std::vector<std::string> candidates{host.homeDir + "/.kimi-code/config.toml", host.homeDir + "/.kimi/config.toml"};
    const std::string own = cli.fullPath(host.homeDir);
    if (own != candidates[0] && own != candidates[1]) candidates.push_back(own);
    for (const std::string& candidate : candidates) {
        const std::optional<std::string> text = InstallerFiles::readText(candidate);
        if (!text) continue;
        bool all = true;
        for (const CLIConfig::Event& event : cli.events) all = all && contentsContainsKimiHook(*text, event.name);
        if (all) return true;
    }
    return false;
}

} // namespace torvel::ConfigInstaller
