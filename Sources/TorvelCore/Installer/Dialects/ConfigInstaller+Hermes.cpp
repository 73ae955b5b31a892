#include "TorvelCore/Installer/Dialects/ConfigInstaller+Hermes.h"

#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+CommandLine.h"
#include "TorvelCore/Installer/Dialects/ConfigInstaller+TraeCli.h"
#include "TorvelCore/Installer/InstallerFiles.h"
#include "TorvelCore/Installer/YAMLNode.h"
#include "TorvelCore/Text/Text.h"

#include <regex>
#include <string_view>
#include <vector>

namespace torvel::ConfigInstaller {

namespace {

using Lines = std::vector<std::string>;

std::size_t indentation(std::string_view line) {
    std::size_t count = 0;
    while (count < line.size() && line[count] == ' ') ++count;
    return count;
}

bool isBlankOrComment(const std::string& line) {
    const std::string trimmed = Text::trimmedWhitespace(line);
    return trimmed.empty() || trimmed.starts_with("#");
}

Lines managedEntry(std::size_t indent, const CLIConfig& cli, const InstallerHost& host) {
    const std::string pad(indent, ' ');
    return {pad + "- command: '" + Text::replacingAll(hermesInjectedCommand(cli, host), "'", "''") + "'", pad + "  timeout: 5"};
}

std::string hooksKey(const CLIConfig& cli) { return cli.configKey.empty() ? std::string("hooks") : cli.configKey; }

// The index of the top-level `<key>:` line written bare (a comment may follow), or none.
std::optional<std::size_t> hooksLine(const Lines& lines, const std::string& key) {
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (!lines[index].starts_with(key + ":")) continue;
        const std::string rest = Text::trimmedWhitespace(std::string_view(lines[index]).substr(key.size() + 1));
        if (rest.empty() || rest.starts_with("#")) return index;
    }
    return std::nullopt;
}

// One past the last line of the block that starts at `start` and holds lines deeper than `indent`.
std::size_t blockEnd(const Lines& lines, std::size_t start, std::size_t indent) {
    std::size_t end = start;
    std::size_t last = start;
    while (end < lines.size() && (isBlankOrComment(lines[end]) || indentation(lines[end]) > indent)) {
        if (!isBlankOrComment(lines[end])) last = end + 1;
        ++end;
    }
    return std::max(last, start);
}

bool verified(const std::string& text, const CLIConfig& cli, const InstallerHost& host) {
    const std::optional<YAMLNode> root = YAMLNode::parse(text);
    if (!root || root->kind != YAMLNode::Kind::mapping) return false;
    const YAMLNode* hooks = root->member(hooksKey(cli));
    if (!hooks || hooks->kind != YAMLNode::Kind::mapping) return false;
    for (const CLIConfig::Event& event : cli.events) {
        const YAMLNode* list = hooks->member(event.name);
        if (!list || list->kind != YAMLNode::Kind::sequence || list->items.empty()) return false;
        std::size_t ours = 0;
        for (std::size_t index = 0; index < list->items.size(); ++index) {
            const YAMLNode& item = list->items[index];
            const YAMLNode* command = item.kind == YAMLNode::Kind::mapping ? item.member("command") : nullptr;
            if (command && command->kind == YAMLNode::Kind::scalar && isOurHermesInjectedCommand(command->value, cli, host)) {
                if (index != 0) return false;
                ++ours;
            }
        }
        if (ours != 1) return false;
    }
    return true;
}

// The app's entries taken out: an item line "- command: ..." of ours and its deeper lines.
Lines withoutOurEntries(const Lines& lines, const CLIConfig& cli, const InstallerHost& host) {
    Lines result;
    std::size_t index = 0;
    while (index < lines.size()) {
        const std::string trimmed = Text::trimmedWhitespace(lines[index]);
        if (trimmed.starts_with("- command:") && isOurHermesInjectedCommand(parseYAMLScalar(trimmed.substr(10)), cli, host)) {
            const std::size_t itemIndent = indentation(lines[index]);
            std::size_t end = index + 1;
            while (end < lines.size() && !Text::trimmedWhitespace(lines[end]).empty() && indentation(lines[end]) > itemIndent + 1) ++end;
            index = end;
            continue;
        }
        result.push_back(lines[index++]);
    }
    return result;
}

} // namespace

std::string hermesInjectedCommand(const CLIConfig& cli, const InstallerHost& host) {
    return bridgeHookCommand(cli.source, bridgeCommand(host));
}

bool isOurHermesInjectedCommand(std::string_view command, const CLIConfig& cli, const InstallerHost& host) {
    return isOurTraecliInjectedCommand(command, cli.source, bridgeCommand(host), host.homeDir);
}

std::optional<std::string> mergeHermesHooks(std::string_view text, const CLIConfig& cli, const InstallerHost& host) {
    Lines lines = withoutOurEntries(Text::split(Text::replacingAll(std::string(text), "\r\n", "\n"), '\n', false), cli, host);
    static const std::regex emptyValue(R"(^(\s*[A-Za-z_]+):\s*(\[\s*\]|null|~)?\s*(#.*)?$)");
    std::optional<std::size_t> hooks = hooksLine(lines, hooksKey(cli));
    if (!hooks) {
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        if (!lines.empty()) lines.emplace_back();
        lines.emplace_back(hooksKey(cli) + ":");
        hooks = lines.size() - 1;
    }
    const std::size_t bodyStart = *hooks + 1;
    std::size_t childIndent = 2;
    for (std::size_t index = bodyStart; index < lines.size() && (isBlankOrComment(lines[index]) || indentation(lines[index]) > 0); ++index) {
        if (!isBlankOrComment(lines[index])) {
            childIndent = indentation(lines[index]);
            break;
        }
    }
    for (const CLIConfig::Event& event : cli.events) {
        const std::size_t end = blockEnd(lines, bodyStart, 0);
        std::optional<std::size_t> keyLine;
        for (std::size_t index = bodyStart; index < end; ++index) {
            if (indentation(lines[index]) != childIndent) continue;
            const std::string trimmed = Text::trimmedWhitespace(lines[index]);
            if (trimmed == event.name + ":" || trimmed.starts_with(event.name + ":")) {
                keyLine = index;
                break;
            }
        }
        const Lines entry = managedEntry(childIndent + 2, cli, host);
        if (!keyLine) {
            Lines block{std::string(childIndent, ' ') + event.name + ":"};
            block.insert(block.end(), entry.begin(), entry.end());
            lines.insert(lines.begin() + static_cast<long>(end), block.begin(), block.end());
            continue;
        }
        std::smatch match;
        if (std::regex_match(lines[*keyLine], match, emptyValue) && match[2].matched) lines[*keyLine] = match[1].str() + ":";
        lines.insert(lines.begin() + static_cast<long>(*keyLine + 1), entry.begin(), entry.end());
    }
    std::string result = Text::join(lines, "\n");
    if (!result.ends_with("\n")) result += "\n";
    if (!verified(result, cli, host)) return std::nullopt;
    return result;
}

std::string removeManagedHermesHooks(std::string_view text, const CLIConfig& cli, const InstallerHost& host) {
    const Lines original = Text::split(Text::replacingAll(std::string(text), "\r\n", "\n"), '\n', false);
    Lines lines = withoutOurEntries(original, cli, host);
    if (lines.size() == original.size()) return std::string(text);
    // Event keys left without entries go, and a `hooks:` left empty goes with the blank line before it.
    if (const std::optional<std::size_t> hooks = hooksLine(lines, hooksKey(cli))) {
        for (std::size_t index = blockEnd(lines, *hooks + 1, 0); index-- > *hooks + 1;) {
            if (isBlankOrComment(lines[index]) || !Text::trimmedWhitespace(lines[index]).ends_with(":")) continue;
            const std::size_t end = blockEnd(lines, index + 1, indentation(lines[index]));
            if (end == index + 1) lines.erase(lines.begin() + static_cast<long>(index));
        }
        if (blockEnd(lines, *hooks + 1, 0) == *hooks + 1) {
            lines.erase(lines.begin() + static_cast<long>(*hooks));
            if (*hooks > 0 && *hooks <= lines.size() && lines[*hooks - 1].empty() &&
                (*hooks == lines.size() || (*hooks + 1 == lines.size() && lines[*hooks].empty()))) {
                lines.erase(lines.begin() + static_cast<long>(*hooks - 1));
            }
        }
    }
    const std::string result = Text::join(lines, "\n");
    if (!YAMLNode::parse(result) && !YAMLNode::isEmptyDocument(result)) return std::string(text);
    return result;
}

bool installHermesHooks(const CLIConfig& cli, const InstallerHost& host) {
    const std::string path = cli.fullPath(host.homeDir);
    if (!InstallerFiles::exists(InstallerFiles::folderOf(path))) return true;
    const InstallerFiles::TextRead read = InstallerFiles::readExisting(path);
    if (!read.text) return false;
    const std::optional<std::string> merged = mergeHermesHooks(*read.text, cli, host);
    if (!merged) return false;
    return InstallerFiles::writeText(path, *merged);
}

bool isHermesHooksInstalled(const CLIConfig& cli, const InstallerHost& host) {
    const std::optional<std::string> text = InstallerFiles::readText(cli.fullPath(host.homeDir));
    if (!text) return false;
    const std::string normalized = Text::replacingAll(*text, "\r\n", "\n");
    return removeManagedHermesHooks(normalized, cli, host) != normalized;
}

void uninstallHermesHooks(const CLIConfig& cli, const InstallerHost& host) {
    const std::string path = cli.fullPath(host.homeDir);
    const std::optional<std::string> text = InstallerFiles::readText(path);
    if (!text) return;
    const std::string cleaned = removeManagedHermesHooks(*text, cli, host);
    if (cleaned != *text) (void)InstallerFiles::writeText(path, cleaned);
}

} // namespace torvel::ConfigInstaller
