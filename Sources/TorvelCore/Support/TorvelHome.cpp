/*
 * Finds the user's home folder and holds the one the process uses. HOME wins when it is set and
 * not empty, then the password database, then the root folder. The shared value is filled on first
 * request and stays until another is set.
 */
#include "TorvelCore/Support/TorvelHome.h"

#include "TorvelCore/Session/HostInput.h"
#include "TorvelCore/Support/PathString.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace torvel {

namespace {

std::string systemHomePath() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // The entry's strings lie in the local buffer, so the path must be copied out before
    // returning.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
        return found->pw_dir;
    }
    return "/";
}

HostInput<std::shared_ptr<const TorvelHome>>& currentInput() {
    // Allocated once and never deleted, so it remains usable while other statics are destroyed at
    // exit.
    static auto* input = new HostInput<std::shared_ptr<const TorvelHome>>(nullptr);
    return *input;
}

} // namespace

TorvelHome::TorvelHome(std::string path, std::string standardizedPath)
    : path(std::move(path)), standardizedPath(std::move(standardizedPath)) {}

TorvelHome::TorvelHome(std::string path) : path(std::move(path)) {
    // The parameter of the same name has been moved from, so the member is read.
    standardizedPath = PathString::standardized(this->path, systemHomePath());
}

TorvelHome TorvelHome::system() { return TorvelHome(systemHomePath()); }

std::string TorvelHome::systemPath() { return systemHomePath(); }

TorvelHome TorvelHome::current() { return *shared(); }

std::shared_ptr<const TorvelHome> TorvelHome::shared() {
    return currentInput().withLock([](std::shared_ptr<const TorvelHome>& stored) {
        if (!stored) stored = std::make_shared<const TorvelHome>(TorvelHome::system());
        return stored;
    });
}

void TorvelHome::setCurrent(TorvelHome home) { currentInput().write(std::make_shared<const TorvelHome>(std::move(home))); }

} // namespace torvel
