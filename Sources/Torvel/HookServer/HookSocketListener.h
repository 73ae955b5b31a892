#pragma once

#include <QSocketNotifier>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <variant>

namespace torvel {

// One listening Unix-domain stream socket of the hook server, owner-only. Owns its descriptor
// and its accept notifier; destroying it stops listening but leaves the socket file.
class HookSocketListener {
public:
    // Listens at `path`. A socket file that nobody answers on (left by a crashed run) is
    // replaced; a socket where a live server answers, and anything at the path that is not a
    // socket, are left alone and give the reason as text.
    static std::variant<HookSocketListener, std::string> open(const std::string& path);

    HookSocketListener(HookSocketListener&& other) noexcept;
    HookSocketListener& operator=(HookSocketListener&& other) noexcept;
    HookSocketListener(const HookSocketListener&) = delete;
    HookSocketListener& operator=(const HookSocketListener&) = delete;
    ~HookSocketListener();

    // Tells the socket file this listener made from a later one at the same path. An inode
    // number alone can be reused at once, so the change time counts too.
    struct FileIdentity {
        dev_t device = 0;
        ino_t inode = 0;
        std::int64_t changedSeconds = 0;
        long changedNanoseconds = 0;

        bool operator==(const FileIdentity&) const = default;
    };

    int descriptor() const { return socket; }
    const std::string& path() const { return socketPath; }
    const FileIdentity& file() const { return fileIdentity; }

    // Connections accepted here belong to this remote host; none for the local hook socket.
    std::optional<std::string> remoteHostId;
    std::unique_ptr<QSocketNotifier> notifier;

    // Removes the file at the path only while it is still the socket this listener made (another
    // run may have taken the path over since).
    static void removeIfSameFile(const std::string& path, const FileIdentity& identity);

private:
    HookSocketListener(int socket, std::string path, FileIdentity identity);

    int socket = -1;
    std::string socketPath;
    FileIdentity fileIdentity;
};

} // namespace torvel
