/*
 * Scans a passwd-format file entry by entry for a user id, reusing the caller's entry and buffer
 * for each one until a match stays in them.
 */
#include "TorvelBridge/PasswordFile.h"

#include <cerrno>
#include <cstdio>

namespace torvel::PasswordFile {

int lookUp(uid_t uid, const std::string& path, passwd* entry, char* buffer, std::size_t size, passwd** result) {
    *result = nullptr;
    std::FILE* file = std::fopen(path.c_str(), "re");
    if (!file) return errno == ENOENT ? 0 : errno;
    int error = 0;
    passwd* found = nullptr;
    // A buffer too small ends the scan with ERANGE, even when the long line is another account's.
    while ((error = ::fgetpwent_r(file, entry, buffer, size, &found)) == 0) {
        const char marker = found->pw_name ? found->pw_name[0] : '\0';
        if (marker != '+' && marker != '-' && found->pw_uid == uid) {
            *result = found;
            break;
        }
    }
    std::fclose(file);
    // The reader reports the file's end as ENOENT: no line named the account.
    return error == ENOENT ? 0 : error;
}

} // namespace torvel::PasswordFile
