#pragma once

#include <optional>
#include <string_view>
#include <sys/types.h>

// Which files of the commands folder the app will run. The folder's name is the user's to pick,
// but what runs must be the user's own: a folder or a file that someone else could write to would
// let them run code as the user whenever a card needs the user.
namespace torvel::ShortcutLibraryRules {

// What one stat(2) or lstat(2) says.
struct FileFacts {
    mode_t mode = 0;  // type and permission bits
    uid_t owner = 0;
};

enum class FolderState {
    missing,  // an empty library
    usable,
    unsafe,   // a symlink, not a folder, another user's, or writable by group or others: no library
};

// From lstat of the folder itself: none when it does not exist.
FolderState folderState(const std::optional<FileFacts>& folder, uid_t user);

// A name listed: not hidden, and one safe path component.
bool acceptsName(std::string_view name);

// From stat of the entry (a symlink followed) and whether the user may execute it: a regular file,
// the user's or root's, writable by neither group nor others.
bool acceptsFile(const FileFacts& file, bool executableByUser, uid_t user);

} // namespace torvel::ShortcutLibraryRules
