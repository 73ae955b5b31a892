#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace torvel {

// Lets one copy of the app run per user: an exclusive lock on a file in the user's runtime folder,
// held for as long as this object lives. A second copy finds it held and leaves the first alone,
// its socket included.
class SingleInstanceLock {
public:
    enum class State { held, heldByAnotherCopy, unavailable };

    static constexpr std::string_view fileName = "torvel.lock";

    // "$XDG_RUNTIME_DIR/torvel" when that variable is an absolute path, else "/tmp/torvel-<uid>".
    static std::string runtimeFolder(const std::optional<std::string>& xdgRuntimeDir, uid_t uid);

    // Makes the folder (0700) when it is missing. A folder that is a link, or not the user's own,
    // is refused; one of the user's own that others may enter is closed to them first.
    static SingleInstanceLock acquire(const std::string& folder);

    SingleInstanceLock(SingleInstanceLock&& other) noexcept;
    SingleInstanceLock& operator=(SingleInstanceLock&& other) noexcept;
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;
    ~SingleInstanceLock();

    State state() const { return lockState; }
    const std::string& path() const { return lockPath; }
    // Why the lock is unavailable; empty otherwise.
    const std::string& failure() const { return failureText; }

private:
    SingleInstanceLock(State state, std::string path, int descriptor, std::string failure);

    State lockState = State::unavailable;
    std::string lockPath;
    int descriptor = -1;
    std::string failureText;
};

} // namespace torvel
