#include "TorvelCore/Codex/CodexHooksFeature.h"

#include "TorvelCore/Codex/CodexConfigFile.h"
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+ExternalHooks.h"
#include "TorvelCore/Installer/InstallerFiles.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <regex>

namespace torvel::ConfigInstaller {

namespace {

const std::regex& onPattern() {
    static const std::regex pattern(R"(^\s*hooks\s*=\s*true\s*(#.*)?$)");
    return pattern;
}
const std::regex& offPattern() {
    static const std::regex pattern(R"(^\s*hooks\s*=\s*false\s*(#.*)?$)");
    return pattern;
}
const std::regex& legacyPattern() {
    static const std::regex pattern(R"(^\s*codex_hooks\s*=\s*(true|false)\s*(#.*)?$)");
    return pattern;
}
// "features.hooks = ..." or "features = { ... }" at the top level, which a [features] table would clash with.
const std::regex& topLevelFeaturesPattern() {
    static const std::regex pattern(R"(^\s*("features"|'features'|features)\s*[.=])");
    return pattern;
}

constexpr std::string_view featureLine = "hooks = true";

bool isFeaturesSegments(const std::optional<std::vector<std::string>>& segments) {
    return segments && segments->size() == 1 && segments->front() == "features";
}

} // namespace

CodexFeaturesTable codexFeaturesTable(const std::vector<std::string>& lines) {
    CodexFeaturesTable table;
    std::optional<std::vector<std::string>> current;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (Text::trimmed(lines[index]).starts_with("[")) {
            current = CodexConfigFile::tomlTableSegments(lines[index]);
            if (isFeaturesSegments(current) && !table.header) table.header = index;
            continue;
        }
        if (isFeaturesSegments(current)) table.body.push_back(index);
    }
    return table;
}

std::optional<CodexHooksDocument> codexHooksEnabledDocument(std::string_view text) {
    std::vector<std::string> lines = Text::split(text, '\n', false);
    for (const std::string& line : lines) {
        if (Text::trimmed(line).starts_with("[")) break;
        if (std::regex_search(line, topLevelFeaturesPattern())) return std::nullopt;
    }
    const CodexFeaturesTable table = codexFeaturesTable(lines);
    bool hasTrue = false;
    std::optional<std::size_t> falseAt;
    std::vector<std::size_t> legacy;
    for (const std::size_t index : table.body) {
        if (std::regex_match(lines[index], onPattern())) hasTrue = true;
        if (!falseAt && std::regex_match(lines[index], offPattern())) falseAt = index;
        if (std::regex_match(lines[index], legacyPattern())) legacy.push_back(index);
    }
    bool present = hasTrue || falseAt;
    std::vector<bool> dropped(lines.size(), false);
    for (std::size_t position = 0; position < legacy.size(); ++position) {
        if (position == 0 && !present) {
            lines[legacy[position]] = std::string(featureLine);
            present = true;
        } else {
            dropped[legacy[position]] = true;
        }
    }
    CodexHooksDocument result;
    if (falseAt && !hasTrue) {
        result.replacedOffLine = lines[*falseAt];
        lines[*falseAt] = std::string(featureLine);
        result.authored = false;
    } else {
        if (legacy.empty() && present) return CodexHooksDocument{std::string(text), false, std::nullopt};
        result.authored = !present;
    }
    std::vector<std::string> rebuilt;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (dropped[index]) continue;
        rebuilt.push_back(lines[index]);
        if (result.authored && table.header && index == *table.header) rebuilt.emplace_back(featureLine);
    }
    if (result.authored && !table.header) {
        if (!rebuilt.empty() && !rebuilt.back().empty()) rebuilt.emplace_back();
        rebuilt.emplace_back("[features]");
        rebuilt.emplace_back(featureLine);
    }
    result.text = Text::join(rebuilt, "\n");
    return result;
}

bool enableCodexHooksConfig(const InstallerHost& host, const std::string& configPath) {
    InstallerFiles::createDirectories(InstallerFiles::folderOf(configPath));
    std::optional<CodexHooksDocument> document;
    bool replaced = false;
    {
        const std::lock_guard<std::mutex> guard(CodexConfigFile::persistenceLock());
        const std::optional<ApprovalFile> file = CodexConfigFile::readApprovalFile(configPath, true);
        if (!file) return false;
        document = codexHooksEnabledDocument(file->text);
        if (!document) return false;
        replaced = CodexConfigFile::replaceApprovalFile(*file, document->text);
    }
    if (replaced && host.defaults) {
        if (document->authored) host.defaults->set(true, codexFeatureWrittenKey);
        if (document->replacedOffLine) {
            host.defaults->set(true, codexFeatureWrittenKey);
            host.defaults->set(*document->replacedOffLine, codexFeatureReplacedLineKey);
        }
    }
    return replaced;
}

bool codexConnectionInstalled(const CLIConfig& cli, const InstallerHost& host, const std::string& configPath) {
    if (!isHooksInstalled(cli, host)) return false;
    const InstallerFiles::TextRead read = InstallerFiles::readExisting(configPath);
    if (!read.exists) return true;
    if (!read.text) return false;
    const std::vector<std::string> lines = Text::split(*read.text, '\n', false);
    const CodexFeaturesTable table = codexFeaturesTable(lines);
    return std::none_of(table.body.begin(), table.body.end(),
                        [&](std::size_t index) { return std::regex_match(lines[index], offPattern()); });
}

bool revertCodexHooksFeature(const InstallerHost& host) {
    if (!host.defaults || !host.defaults->boolForKey(codexFeatureWrittenKey)) return false;
    const std::optional<std::string> originalLine = host.defaults->stringForKey(codexFeatureReplacedLineKey);
    const std::string path = codexHome(host) + "/config.toml";
    bool replaced = false;
    bool taken = false;
    {
        const std::lock_guard<std::mutex> guard(CodexConfigFile::persistenceLock());
        const std::optional<ApprovalFile> file = CodexConfigFile::readApprovalFile(path, false);
        if (!file) return false;
        std::vector<std::string> lines = Text::split(file->text, '\n', false);
        const CodexFeaturesTable table = codexFeaturesTable(lines);
        for (const std::size_t index : table.body) {
            if (Text::trimmed(lines[index]) != featureLine) continue;
            if (originalLine) {
                lines[index] = *originalLine;
            } else {
                lines.erase(lines.begin() + static_cast<long>(index));
            }
            taken = true;
            break;
        }
        replaced = CodexConfigFile::replaceApprovalFile(*file, Text::join(lines, "\n"));
    }
    if (!replaced) return false;
    host.defaults->removeObject(codexFeatureWrittenKey);
    host.defaults->removeObject(codexFeatureReplacedLineKey);
    return taken;
}

} // namespace torvel::ConfigInstaller
