// Linked into the static bridge only, with --wrap=getpwuid_r: every account lookup in the program,
// the core's home folder among them, reads the password file instead of loading name service
// modules, which a static program cannot do safely.
#include "TorvelBridge/PasswordFile.h"

extern "C" int __wrap_getpwuid_r(uid_t uid, passwd* entry, char* buffer, std::size_t size, passwd** result) {
    return torvel::PasswordFile::lookUp(uid, torvel::PasswordFile::systemPath, entry, buffer, size, result);
}
