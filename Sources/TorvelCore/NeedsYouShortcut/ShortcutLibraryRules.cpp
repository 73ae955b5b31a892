/*
 * Judges the commands folder and its entries from facts the caller has gathered, holding the
 * folder to the user's ownership alone while a file may also be root's.
 */
#include "TorvelCore/NeedsYouShortcut/ShortcutLibraryRules.h"

#include "TorvelCore/Support/SafePathComponent.h"

#include <sys/stat.h>

namespace torvel::ShortcutLibraryRules {

namespace {

// Either write bit is enough: mode 0775 counts as writable by others, 0755 does not.
bool othersMayWrite(mode_t mode) { return (mode & (S_IWGRP | S_IWOTH)) != 0; }

} // namespace

FolderState folderState(const std::optional<FileFacts>& folder, uid_t user) {
    if (!folder) return FolderState::missing;
    if (!S_ISDIR(folder->mode) || folder->owner != user || othersMayWrite(folder->mode)) return FolderState::unsafe;
    return FolderState::usable;
}

bool acceptsName(std::string_view name) { return !name.starts_with('.') && isSafePathComponent(name); }

bool acceptsFile(const FileFacts& file, bool executableByUser, uid_t user) {
    return S_ISREG(file.mode) && executableByUser && (file.owner == user || file.owner == 0) &&
           !othersMayWrite(file.mode);
}

} // namespace torvel::ShortcutLibraryRules
