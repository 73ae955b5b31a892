/*
 * Decides whether an approval can be stored, stores it, and repairs leftover MCP approvals. MCP
 * tools lead to an edit of config.toml through CodexMCPApprovalDocument, while other requests lead
 * to a block appended to the rules file, both found under codexHomePath. The two methods that
 * write hold the persistence lock from the first read to the replacement, so an edit by another
 * holder cannot slip in between. The check beforehand takes no lock, so storing works everything
 * out again from a fresh read.
 */
#include "TorvelCore/Codex/CodexPermissionRules.h"

#include "TorvelCore/Codex/CodexConfigFile.h"
#include "TorvelCore/Codex/CodexMCPApprovalDocument.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Support/TorvelHome.h"
#include "TorvelCore/Support/UUID.h"
#include "TorvelCore/Text/Text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace torvel {

namespace {

class StandardFileManager final : public CodexPermissionRules::FileManager {
public:
    bool fileExists(const std::string& path) const override {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0;
    }
};

// A missing tool name counts as no MCP tool, so callers may dereference toolName once this is
// true.
bool isMCPTool(const HookEvent& event) { return event.toolName.value_or("").starts_with("mcp__"); }

// config.toml with the tool's approval in place, or none when it cannot be written safely.
std::optional<std::string> mcpApprovalText(const ApprovalFile& file, const std::string& toolName) {
    // The check and the store both come through here, so an approval is offered under the same
    // conditions that writing it needs.
    const std::optional<CodexMCPApprovalDocument> document = CodexMCPApprovalDocument::parse(file.text);
    if (!document) return std::nullopt;
    const auto target = document->verifiedTarget(toolName);
    if (!target) return std::nullopt;
    return document->settingApproval(target->first, target->second);
}

// One write may take fewer bytes than asked: if 4 of 10 go out, the next round sends the remaining
// 6. An interrupted call is repeated, and a write of zero bytes counts as failure so the loop
// cannot spin forever.
bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A new file of its own, never one that was there: the copy must hold exactly the old bytes.
bool writeBackup(const std::string& path, std::string_view bytes) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) return false;
    // The umask can clear bits of the mode given to open, so it is set again here; the repair
    // later insists on exactly 0600.
    const bool written = ::fchmod(descriptor, 0600) == 0 && writeAll(descriptor, bytes) && ::fsync(descriptor) == 0;
    // close stands first so the descriptor is released even when writing failed, and its own error
    // also counts as a failed backup.
    if (::close(descriptor) == 0 && written) return true;
    ::unlink(path.c_str());
    return false;
}

} // namespace

const CodexPermissionRules::FileManager& CodexPermissionRules::FileManager::standard() {
    // Never deleted, so the reference stays valid even while other static objects are destroyed at
    // exit.
    static const auto* manager = new StandardFileManager();
    return *manager;
}

std::string CodexPermissionRules::rulesFilePath() const {
    return codexHomePath + "/rules/" + std::string(rulesFileName);
}

std::string CodexPermissionRules::configFilePath() const { return codexHomePath + "/config.toml"; }

bool CodexPermissionRules::canPersistAlwaysAllowRule(const HookEvent& event) const {
    if (!StatusDriverRouting::isCodexEvent(event)) return true;
    if (isMCPTool(event)) {
        // MCP approvals go into an existing config.toml only.
        const std::optional<ApprovalFile> file = CodexConfigFile::readApprovalFile(configFilePath(), false);
        return file && mcpApprovalText(*file, *event.toolName);
    }
    if (!prefixPattern(event)) return false;
    // A missing file is fine, and so is a missing folder: both are made when the rule is stored.
    return CodexConfigFile::readApprovalFile(rulesFilePath(), true).has_value();
}

bool CodexPermissionRules::persistAlwaysAllowRule(const HookEvent& event) const {
    const std::lock_guard<std::mutex> guard(CodexConfigFile::persistenceLock());
    if (isMCPTool(event)) {
        if (!StatusDriverRouting::isCodexEvent(event)) return false;
        const std::optional<ApprovalFile> file = CodexConfigFile::readApprovalFile(configFilePath(), false);
        if (!file) return false;
        const std::optional<std::string> text = mcpApprovalText(*file, *event.toolName);
        return text && CodexConfigFile::replaceApprovalFile(*file, *text);
    }
    const std::optional<std::vector<std::string>> pattern = prefixPattern(event);
    if (!pattern) return false;
    std::error_code error;
    std::filesystem::create_directories(codexHomePath + "/rules", error);
    if (error) return false;
    const std::optional<ApprovalFile> file = CodexConfigFile::readApprovalFile(rulesFilePath(), true);
    if (!file) return false;
    if (rulesAlreadyAllow(*pattern, file->text)) return true;
    std::string text = file->text;
    // Without this, the block's comment line would be joined to an unfinished last line.
    if (!text.empty() && !text.ends_with('\n')) text += '\n';
    // The whole new text is checked next, not just the block. If the old text holds an unclosed
    // prefix_rule( call, the new block is swallowed by it, no rule is read back, and the file
    // stays as it was.
    text += ruleBlock(*pattern);
    // A block that does not read back as the rule shown never lands in the file.
    if (!rulesAlreadyAllow(*pattern, text)) return false;
    return CodexConfigFile::replaceApprovalFile(*file, text);
}

bool CodexPermissionRules::repairOwnedOrphanMCPRules() const {
    const std::lock_guard<std::mutex> guard(CodexConfigFile::persistenceLock());
    const std::optional<ApprovalFile> file = CodexConfigFile::readApprovalFile(configFilePath(), false);
    if (!file) return false;
    const std::optional<CodexMCPApprovalDocument> document = CodexMCPApprovalDocument::parse(file->text);
    if (!document) return false;
    const std::optional<std::string> repaired = document->removingOwnedOrphans();
    if (!repaired || !CodexMCPApprovalDocument::parse(*repaired)) return false;

    const std::string backup = file->logical + ".skerrow-" + UUID::random().uuidString() + ".bak";
    if (!writeBackup(backup, *file->data)) return false;
    // The copy is read back and compared before the replacement, which stands last in the
    // condition so it runs only once the backup has proved complete.
    const std::optional<ApprovalFile> copy = CodexConfigFile::readApprovalFile(backup, false);
    if (!copy || copy->data != file->data || copy->permissions != 0600 || !CodexConfigFile::replaceApprovalFile(*file, *repaired)) {
        ::unlink(backup.c_str());
        return false;
    }
    return true;
}

std::string CodexPermissionRules::codexHome(const std::optional<std::string>& environmentValue,
                                            const std::string& homeFolder) {
    const std::string value = environmentValue ? Text::trimmedSpacesAndTabs(*environmentValue) : std::string();
    if (value.empty()) return PathString::appendingPathComponent(homeFolder, ".codex");
    if (value == "~") return homeFolder;
    // With the home folder /home/u, ~/cfg becomes /home/u/cfg. Other forms, such as ~name/cfg or a
    // relative path, are returned as they are.
    if (value.starts_with("~/")) return PathString::appendingPathComponent(homeFolder, value.substr(2));
    return value;
}

std::string CodexPermissionRules::codexHome() {
    std::optional<std::string> environmentValue;
    // getenv gives null for an unset variable, which must not be assigned to a string.
    if (const char* value = std::getenv("CODEX_HOME")) environmentValue = value;
    return codexHome(environmentValue, TorvelHome::current().path);
}

} // namespace torvel
