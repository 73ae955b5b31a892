#include "TorvelCore/Installer/Dialects/ConfigInstaller+TraeCli.h"

#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+CommandLine.h"
#include "TorvelCore/Installer/InstallerFiles.h"
#include "TorvelCore/Installer/YAMLNode.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <regex>

namespace torvel::ConfigInstaller {

namespace {

constexpr std::string_view traecliSource = "traecli";

std::vector<std::string> lineFeedLines(std::string_view text) {
    return Text::split(Text::replacingAll(std::string(text), "\r\n", "\n"), '\n', false);
}

std::size_t indentation(std::string_view line) {
    std::size_t count = 0;
    while (count < line.size() && line[count] == ' ') ++count;
    return count;
}

bool startsItem(const std::string& trimmed) {
    if (!trimmed.starts_with("- type: command")) return false;
    const std::string rest = trimmed.substr(15);
    return rest.empty() || rest.front() == ' ' || rest.front() == '\t' || rest.front() == '#';
}

std::vector<CLIConfig::Event> traecliEvents(const InstallerHost& host) {
    for (const CLIConfig& cli : builtInCLIs(host)) {
        if (cli.source == traecliSource) return cli.events;
    }
    return {};
}

bool isOurs(std::string_view command, std::string_view source, const InstallerHost& host) {
    return isOurTraecliInjectedCommand(command, source, bridgeCommand(host), host.homeDir);
}

// How many items of ours the parsed list holds; none when the document is not a mapping with a
// `hooks` list.
std::optional<std::size_t> ourItemCount(std::string_view text, std::string_view source, const InstallerHost& host) {
    const std::optional<YAMLNode> root = YAMLNode::parse(text);
    if (!root || root->kind != YAMLNode::Kind::mapping) return std::nullopt;
    const YAMLNode* hooks = root->member("hooks");
    if (!hooks || hooks->kind != YAMLNode::Kind::sequence) return std::nullopt;
    std::size_t count = 0;
    for (const YAMLNode& item : hooks->items) {
        const YAMLNode* command = item.kind == YAMLNode::Kind::mapping ? item.member("command") : nullptr;
        if (command && command->kind == YAMLNode::Kind::scalar && isOurs(command->value, source, host)) ++count;
    }
    return count;
}

} // namespace

std::string parseYAMLScalar(std::string_view raw) {
    const std::string text = Text::trimmedSpacesAndTabs(raw);
    if (text.size() > 1 && text.front() == '\'' && text.back() == '\'') return Text::replacingAll(text.substr(1, text.size() - 2), "''", "'");
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        return Text::replacingAll(Text::replacingAll(text.substr(1, text.size() - 2), "\\\\", "\\"), "\\\"", "\"");
    }
    return text;
}

std::optional<std::string> extractTraecliCommand(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        const std::string trimmed = Text::trimmedWhitespace(line);
        if (trimmed.starts_with("command:")) return parseYAMLScalar(trimmed.substr(8));
    }
    return std::nullopt;
}

std::string renderManagedTraecliHooksText(std::string_view source, const InstallerHost& host) {
    std::int64_t timeout = 0;
    const std::vector<CLIConfig::Event> events = traecliEvents(host);
    for (const CLIConfig::Event& event : events) timeout = std::max(timeout, event.timeout);
    if (events.empty()) timeout = 5;
    std::vector<std::string> lines{"  - type: command",
                                   "    command: '" + Text::replacingAll(bridgeHookCommand(source, bridgeCommand(host)), "'", "''") + "'",
                                   "    timeout: '" + std::to_string(timeout) + "s'", "    matchers:"};
    for (const CLIConfig::Event& event : events) lines.push_back("      - event: " + event.name);
    return Text::join(lines, "\n");
}

std::string removeManagedTraecliHooksLegacy(std::string_view text, std::string_view source, const InstallerHost& host) {
    const std::vector<std::string> lines = lineFeedLines(text);
    std::vector<std::string> result;
    std::size_t index = 0;
    while (index < lines.size()) {
        const std::string trimmed = Text::trimmedWhitespace(lines[index]);
        if (!startsItem(trimmed)) {
            result.push_back(lines[index++]);
            continue;
        }
        const std::size_t indent = indentation(lines[index]);
        std::size_t end = index + 1;
        while (end < lines.size()) {
            const std::string next = Text::trimmedWhitespace(lines[end]);
            const std::size_t nextIndent = indentation(lines[end]);
            if ((nextIndent == indent && next.starts_with("- ")) || (nextIndent < indent && !next.empty())) break;
            ++end;
        }
        // Comment and blank lines at the block's end are the user's notes on what follows: they stay.
        std::size_t blockEnd = end;
        while (blockEnd > index + 1) {
            const std::string last = Text::trimmedWhitespace(lines[blockEnd - 1]);
            if (!last.empty() && !(last.starts_with("#") && indentation(lines[blockEnd - 1]) <= indent)) break;
            --blockEnd;
        }
        const std::vector<std::string> block(lines.begin() + static_cast<long>(index), lines.begin() + static_cast<long>(blockEnd));
        const std::optional<std::string> command = extractTraecliCommand(block);
        if (!command || !isOurs(*command, source, host)) result.insert(result.end(), block.begin(), block.end());
        index = blockEnd;
    }
    while (result.size() > 1 && result.back().empty() && result[result.size() - 2].empty()) result.pop_back();
    return Text::join(result, "\n");
}

std::optional<std::string> trySurgicalMergeTraecliHooks(std::string_view text, std::string_view source, const InstallerHost& host) {
    std::vector<std::string> lines = Text::split(removeManagedTraecliHooksLegacy(text, source, host), '\n', false);
    const std::vector<std::string> managed = Text::split(renderManagedTraecliHooksText(source, host), '\n', false);
    static const std::regex bareHooks(R"(^hooks:\s*(\[\s*\]|\{\s*\}|null|~)?\s*(#.*)?$)");
    static const std::regex emptyHooks(R"(^hooks:\s*(\[\s*\]|\{\s*\}|null|~)\s*(#.*)?$)");
    const auto found = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line == Text::trimmed(line) && std::regex_match(line, bareHooks);
    });
    if (found != lines.end()) {
        if (std::regex_match(*found, emptyHooks)) *found = "hooks:";
        lines.insert(found + 1, managed.begin(), managed.end());
    } else {
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        if (!lines.empty()) lines.emplace_back();
        lines.emplace_back("hooks:");
        lines.insert(lines.end(), managed.begin(), managed.end());
    }
    std::string result = Text::join(lines, "\n");
    if (!result.ends_with("\n")) result += "\n";
    if (ourItemCount(result, source, host) != std::optional<std::size_t>(1)) return std::nullopt;
    return result;
}

std::string removeManagedTraecliHooks(std::string_view text, std::string_view source, const InstallerHost& host) {
    if (Text::isBlank(text)) return std::string(text);
    const std::string removed = removeManagedTraecliHooksLegacy(text, source, host);
    if (removed == Text::replacingAll(std::string(text), "\r\n", "\n")) return std::string(text);
    // The removal must leave a document that still parses and holds nothing of ours.
    const std::optional<std::size_t> remaining = ourItemCount(removed, source, host);
    if (remaining && *remaining == 0) return removed;
    if (!remaining && YAMLNode::parse(removed)) return removed;
    return std::string(text);
}

bool installTraecliHooks(const InstallerHost& host) {
    const std::string path = traecliConfigPath(host);
    if (!InstallerFiles::exists(InstallerFiles::folderOf(path))) return true;
    const InstallerFiles::TextRead read = InstallerFiles::readExisting(path);
    if (!read.text) return false;
    const std::optional<std::string> merged = trySurgicalMergeTraecliHooks(*read.text, traecliSource, host);
    // A file we cannot edit provably safely keeps every byte; the hook stays missing.
    if (!merged) return false;
    return InstallerFiles::writeText(path, *merged);
}

bool isTraecliHooksInstalled(const InstallerHost& host) {
    const std::optional<std::string> text = InstallerFiles::readText(traecliConfigPath(host));
    if (!text) return false;
    const std::string normalized = Text::replacingAll(*text, "\r\n", "\n");
    return removeManagedTraecliHooks(normalized, traecliSource, host) != normalized;
}

void uninstallTraecliHooks(const InstallerHost& host) {
    const std::string path = traecliConfigPath(host);
    const std::optional<std::string> text = InstallerFiles::readText(path);
    if (!text) return;
    const std::string cleaned = removeManagedTraecliHooks(*text, traecliSource, host);
    if (cleaned != *text) (void)InstallerFiles::writeText(path, cleaned);
}

} // namespace torvel::ConfigInstaller
