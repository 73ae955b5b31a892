#include "TorvelCore/Support/AtomicFile.h"

#include "TorvelCore/Support/PathString.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace torvel::AtomicFile {

namespace {

// Creates every missing folder of `folder` with owner-only permissions; existing ones are left as they are.
void makeFolders(const std::string& folder) {
    if (folder.empty()) return;
    std::size_t at = folder.front() == '/' ? 1 : 0;
    while (true) {
        const std::size_t slash = folder.find('/', at);
        const std::string prefix = folder.substr(0, slash);
        if (!prefix.empty()) ::mkdir(prefix.c_str(), 0700);
        if (slash == std::string::npos) return;
        at = slash + 1;
    }
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

WriteResult failed(std::string_view what, const std::string& path, int error) {
    return {std::string(what) + " " + path + ": " + std::strerror(error)};
}

// Fills the open temporary file and renames it over `path`; the temporary file is gone afterwards
// whatever happened.
WriteResult finish(int fd, const std::string& temporary, const std::string& path, std::string_view bytes,
                   mode_t mode) {
    int error = 0;
    if (!writeAll(fd, bytes) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return failed("Could not write", path, error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
        ::unlink(temporary.c_str());
        return failed("Could not replace", path, error);
    }
    return {};
}

} // namespace

WriteResult write(const std::string& path, std::string_view bytes, mode_t mode) {
    makeFolders(PathString::deletingLastPathComponent(path));
    std::string temporary = path + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);  // created 0600
    if (fd < 0) return failed("Could not create a temporary file beside", path, errno);
    return finish(fd, temporary, path, bytes, mode);
}

WriteResult write(const std::string& path, std::string_view bytes, mode_t mode, const std::string& temporaryPath) {
    makeFolders(PathString::deletingLastPathComponent(path));
    // Never follow a link planted at the temporary name; the mode is set again once written.
    const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode & 0777);
    if (fd < 0) return failed("Could not create a temporary file beside", path, errno);
    return finish(fd, temporaryPath, path, bytes, mode);
}

} // namespace torvel::AtomicFile
