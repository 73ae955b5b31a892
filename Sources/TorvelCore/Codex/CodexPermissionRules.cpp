#include "TorvelCore/Codex/CodexPermissionRules.h"

#include "TorvelCore/Codex/CodexConfigFile.h"
#include "TorvelCore/Codex/CodexMCPApprovalDocument.h"
#include "TorvelCore/Support/UUID.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace torvel::CodexPermissionRules {

namespace {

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
    const bool written = ::fchmod(descriptor, 0600) == 0 && writeAll(descriptor, bytes) && ::fsync(descriptor) == 0;
    if (::close(descriptor) == 0 && written) return true;
    ::unlink(path.c_str());
    return false;
}

} // namespace

bool repairOwnedOrphanMCPRules(const std::string& codexHome) {
    const std::lock_guard<std::mutex> guard(CodexConfigFile::persistenceLock());
    const std::optional<ApprovalFile> file = CodexConfigFile::readApprovalFile(codexHome + "/config.toml", false);
    if (!file) return false;
    const std::optional<CodexMCPApprovalDocument> document = CodexMCPApprovalDocument::parse(file->text);
    if (!document) return false;
    const std::optional<std::string> repaired = document->removingOwnedOrphans();
    if (!repaired || !CodexMCPApprovalDocument::parse(*repaired)) return false;

    const std::string backup = file->logical + ".skerrow-" + UUID::random().uuidString() + ".bak";
    if (!writeBackup(backup, *file->data)) return false;
    const std::optional<ApprovalFile> copy = CodexConfigFile::readApprovalFile(backup, false);
    if (!copy || copy->data != file->data || copy->permissions != 0600 || !CodexConfigFile::replaceApprovalFile(*file, *repaired)) {
        ::unlink(backup.c_str());
        return false;
    }
    return true;
}

} // namespace torvel::CodexPermissionRules
