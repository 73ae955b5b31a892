#pragma once

#include <cstddef>
#include <pwd.h>
#include <string>
#include <sys/types.h>

// An account's entry read straight from a passwd-format file. The bridge is linked statically, and
// a static program cannot load the name service modules (systemd's, a directory server's) that
// getpwuid_r would consult after the file: loading one crashes it. Only the file is read, so an
// account known only to such a module has no entry here.
namespace torvel::PasswordFile {

inline constexpr const char* systemPath = "/etc/passwd";

// getpwuid_r's contract over the file at `path`: 0 with `*result` pointing at `entry` (its texts
// in `buffer`) when a line names `uid`; 0 with `*result` null when none does or the file is
// missing; an error number (ERANGE for a buffer too small for the line) otherwise. Unreadable
// lines and the "+"/"-" lines of the compat syntax are passed over.
int lookUp(uid_t uid, const std::string& path, passwd* entry, char* buffer, std::size_t size, passwd** result);

} // namespace torvel::PasswordFile
