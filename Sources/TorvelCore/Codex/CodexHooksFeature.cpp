/*
 * Turns on the `hooks` key of the `[features]` table in a TOML configuration, reports whether the
 * connection is in place, and undoes the change later. Edits are made on lines, so comments and
 * layout survive, and the outcome is then parsed and compared with the original before it is
 * written. Enabling leaves notes in the host's defaults about what was written or replaced, and
 * reverting acts only on those notes. Both edits hold persistenceLock from read to replacement.
 */
#include "TorvelCore/Codex/CodexHooksFeature.h"

#include "TorvelCore/Codex/CodexConfigFile.h"
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+ExternalHooks.h"
#include "TorvelCore/Installer/InstallerFiles.h"
#include "TorvelCore/Support/TOML/TOMLOutline.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <regex>

namespace torvel::ConfigInstaller {

namespace {

// Allows spacing and a trailing comment, but a line commented out as a whole doesn't match.
const std::regex& onPattern() {
    static const std::regex pattern(R"(^\s*hooks\s*=\s*true\s*(#.*)?$)");
    return pattern;
}
const std::regex& offPattern() {
    static const std::regex pattern(R"(^\s*hooks\s*=\s*false\s*(#.*)?$)");
    return pattern;
}
// Matches the older key with either value; codexHooksEnabledDocument turns both into an enabled
// `hooks` line.
const std::regex& legacyPattern() {
    static const std::regex pattern(R"(^\s*codex_hooks\s*=\s*(true|false)\s*(#.*)?$)");
    return pattern;
}
// "features.hooks = ..." or "features = { ... }" at the top level, which a [features] table would clash with.
const std::regex& topLevelFeaturesPattern() {
    static const std::regex pattern(R"(^\s*("features"|'features'|features)\s*[.=])");
    return pattern;
}

// revertCodexHooksFeature looks for this exact text, so changing it would leave lines written
// earlier unrecognised.
constexpr std::string_view featureLine = "hooks = true";

// A subtable such as `[features.extra]` has two segments and doesn't count.
bool isFeaturesSegments(const std::optional<std::vector<std::string>>& segments) {
    return segments && segments->size() == 1 && segments->front() == "features";
}

// The edited text reads back as TOML with the feature on and every other value as it was.
bool editKeepsOtherValues(TOMLOutline before, std::string_view edited) {
    std::optional<TOMLOutline> after = TOMLOutline::read(edited);
    if (!after) return false;
    const auto feature = after->entries.find({"features", "hooks"});
    if (feature == after->entries.end() || feature->second.kind != TOMLOutline::Kind::boolean || feature->second.value != "true") {
        return false;
    }
    // Both keys are removed from both sides, since they are the only ones the edit may change;
    // what remains must be equal.
    for (TOMLOutline* outline : {&before, &*after}) {
        outline->erase({"features", "hooks"});
        outline->erase({"features", "codex_hooks"});
    }
    // The [features] table the edit added holds nothing else.
    const TOMLOutline::KeyPath features{"features"};
    if (!before.entries.contains(features) && after->entries.contains(features)) {
        // Entries are ordered by key path, so children of "features" would come right after it.
        // The table entry is dropped only if no child follows.
        const auto next = std::next(after->entries.find(features));
        if (next == after->entries.end() || next->first.size() < 2 || next->first.front() != "features") after->erase(features);
    }
    return before.sameValues(*after);
}

} // namespace

// Each text starts with its verb, leaving the subject to the caller. The switch has no default, so
// compilers can warn about an unhandled new enumerator.
std::string reason(CodexFeatureFailure failure) {
    switch (failure) {
    case CodexFeatureFailure::unreadable: return "cannot be read as text; left as it was";
    case CodexFeatureFailure::notTOML: return "is not TOML; left as it was";
    case CodexFeatureFailure::unknownShape: return "sets its features in a form the installer does not edit; left as it was";
    case CodexFeatureFailure::unwritable: return "could not be written";
    }
    return "could not be written";
}

// Returns line indices, not text, so callers can edit the lines in place; the indices hold only
// until a line is inserted or erased. `header` is the first matching header, while `body` gathers
// the lines under every matching one.
CodexFeaturesTable codexFeaturesTable(const std::vector<std::string>& lines) {
    CodexFeaturesTable table;
    std::optional<std::vector<std::string>> current;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (Text::trimmed(lines[index]).starts_with("[")) {
            // Any line starting with "[" ends the current table. For `[[...]]` the segments are
            // none, so the lines after it belong to no features table.
            current = CodexConfigFile::tomlTableSegments(lines[index]);
            if (isFeaturesSegments(current) && !table.header) table.header = index;
            continue;
        }
        if (isFeaturesSegments(current)) table.body.push_back(index);
    }
    return table;
}

// Works on text alone and returns none for a top-level features key. An old key is renamed where
// it stands: `codex_hooks = false` under `[features]` becomes `hooks = true`. With no usable line,
// a new one goes below the header, or a whole table is appended.
std::optional<CodexHooksDocument> codexHooksEnabledDocument(std::string_view text) {
    std::vector<std::string> lines = Text::split(text, '\n', false);
    // Top-level keys can only stand before the first table header, so the search stops there.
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
    // Lines are marked here and left out during the rebuild, because erasing them now would shift
    // the indices in `table` and `falseAt`.
    std::vector<bool> dropped(lines.size(), false);
    for (std::size_t position = 0; position < legacy.size(); ++position) {
        // Only the first old key is renamed, and only when no `hooks` line exists; the others are
        // dropped, since a second `hooks` key would make the table invalid.
        if (position == 0 && !present) {
            lines[legacy[position]] = std::string(featureLine);
            present = true;
        } else {
            dropped[legacy[position]] = true;
        }
    }
    CodexHooksDocument result;
    if (falseAt && !hasTrue) {
        // The original line is kept whole, with its spacing and comment, so that reverting can
        // restore it.
        result.replacedOffLine = lines[*falseAt];
        lines[*falseAt] = std::string(featureLine);
        result.authored = false;
    } else {
        // Already enabled with nothing to tidy: the text goes back unchanged, and
        // replaceApprovalFile then writes nothing.
        if (legacy.empty() && present) return CodexHooksDocument{std::string(text), false, std::nullopt};
        // A renamed old key counts as not authored, so no note is stored and a revert leaves it
        // alone.
        result.authored = !present;
    }
    std::vector<std::string> rebuilt;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (dropped[index]) continue;
        rebuilt.push_back(lines[index]);
        if (result.authored && table.header && index == *table.header) rebuilt.emplace_back(featureLine);
    }
    if (result.authored && !table.header) {
        // A blank line sets the new table apart: `a = 1` without a final newline becomes `a = 1`,
        // an empty line, `[features]` and `hooks = true`.
        if (!rebuilt.empty() && !rebuilt.back().empty()) rebuilt.emplace_back();
        rebuilt.emplace_back("[features]");
        rebuilt.emplace_back(featureLine);
    }
    result.text = Text::join(rebuilt, "\n");
    // A line the app wrote at the very end still ends the file with a newline.
    if (result.authored && !rebuilt.empty() && rebuilt.back() == featureLine) result.text += "\n";
    return result;
}

// None means success. Each failure returns before the notes are stored, so defaults never record
// an edit that wasn't placed.
std::optional<CodexFeatureFailure> enableCodexHooksConfig(const InstallerHost& host, const std::string& configPath) {
    // The folder must exist first, because the replacement creates its temporary file there.
    InstallerFiles::createDirectories(InstallerFiles::folderOf(configPath));
    std::optional<CodexHooksDocument> document;
    {
        const std::lock_guard<std::mutex> guard(CodexConfigFile::persistenceLock());
        const std::optional<ApprovalFile> file = CodexConfigFile::readApprovalFile(configPath, true);
        if (!file) return CodexFeatureFailure::unreadable;
        const std::optional<TOMLOutline> before = TOMLOutline::read(file->text);
        if (!before) return CodexFeatureFailure::notTOML;
        document = codexHooksEnabledDocument(file->text);
        // The line patterns don't cover all of TOML, so the parsed comparison is what stops an
        // edit that would disturb other settings.
        if (!document || !editKeepsOtherValues(*before, document->text)) return CodexFeatureFailure::unknownShape;
        if (!CodexConfigFile::replaceApprovalFile(*file, document->text)) return CodexFeatureFailure::unwritable;
    }
    if (host.defaults) {
        if (document->authored) host.defaults->set(true, codexFeatureWrittenKey);
        // A replaced line sets the written note too, as revertCodexHooksFeature does nothing
        // without it.
        if (document->replacedOffLine) {
            host.defaults->set(true, codexFeatureWrittenKey);
            host.defaults->set(*document->replacedOffLine, codexFeatureReplacedLineKey);
        }
    }
    return std::nullopt;
}

// Needs installed hooks and no `hooks = false` under `[features]`. A missing file or an absent key
// counts as connected; a file that exists but gives no text doesn't.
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

// True only when a line was restored or removed. Without the written note the file isn't opened,
// so a `hooks = true` that was there before stays.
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
            // The trimmed line must equal the written text exactly; one that has since gained a
            // comment is kept. Only the first match is changed.
            if (Text::trimmed(lines[index]) != featureLine) continue;
            if (originalLine) {
                lines[index] = *originalLine;
            } else {
                lines.erase(lines.begin() + static_cast<long>(index));
            }
            taken = true;
            break;
        }
        // If no line matched, the text is unchanged and this succeeds without writing; the notes
        // are then cleared although the result is false.
        replaced = CodexConfigFile::replaceApprovalFile(*file, Text::join(lines, "\n"));
    }
    // On failure the notes stay, so a later call can try again.
    if (!replaced) return false;
    host.defaults->removeObject(codexFeatureWrittenKey);
    host.defaults->removeObject(codexFeatureReplacedLineKey);
    return taken;
}

} // namespace torvel::ConfigInstaller
