/*
 * Serves many file watches from one inotify descriptor and one reader thread. The thread matches
 * each kernel event to the subscriptions with its watch descriptor, merges it into their pending
 * events and queues at most one delivery for each. The delivery then takes the pending events and
 * calls the handler on the subscriber's queue. One lock guards the subscriptions and the user
 * counts, and it is never held while a handler runs.
 */
#include "TorvelCore/Support/FileWatch/InotifyFileWatcher.h"

#include <array>
#include <cerrno>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace torvel {

namespace {

// IN_DELETE_SELF comes only when the inode itself goes, which an open descriptor prevents;
// IN_ATTRIB is what reports the lost link in the meantime.
constexpr std::uint32_t fileMask = IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF;

class InotifyWatcher final : public FileWatcher, public std::enable_shared_from_this<InotifyWatcher> {
public:
    InotifyWatcher(int inotifyFd, int wakeFd) : inotifyFd(inotifyFd), wakeFd(wakeFd) {}

    // The reader uses both descriptors, so it is woken and joined before they are closed.
    ~InotifyWatcher() override {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeFd, &one, sizeof one);
        if (reader.joinable()) reader.join();
        ::close(inotifyFd);
        ::close(wakeFd);
    }

    // Kept apart from the constructor because posting needs weak_from_this, which works only once
    // a shared pointer owns the object.
    void start() {
        reader = std::thread([this] { readLoop(); });
    }

    std::optional<Token> watchDescriptor(int fd, std::shared_ptr<SerialQueue> queue, Handler handler) override {
        // The descriptor's own link in /proc names the open file even after it was moved or unlinked.
        const std::string path = "/proc/self/fd/" + std::to_string(fd);
        // Held from adding the watch until the subscription is stored, so the reader cannot handle
        // an event of the new watch before its subscriber is listed.
        std::lock_guard guard(lock);
        const int wd = inotify_add_watch(inotifyFd, path.c_str(), fileMask);
        if (wd < 0) return std::nullopt;
        const Token token = ++lastToken;
        Subscription& subscription = subscriptions[token];
        subscription.wd = wd;
        subscription.fd = fd;
        subscription.queue = std::move(queue);
        subscription.handler = std::move(handler);
        // inotify returns the same descriptor for an inode it already watches, so two subscribers
        // to one file give a count of 2, and the kernel watch goes with the second cancel.
        descriptorUsers[wd] += 1;
        return token;
    }

    void cancel(Token token) override {
        std::lock_guard guard(lock);
        const auto found = subscriptions.find(token);
        // An unknown or already cancelled token is ignored, so the user count drops only once for
        // each subscription.
        if (found == subscriptions.end()) return;
        const int wd = found->second.wd;
        subscriptions.erase(found);
        // One inode watched for several owners shares one watch descriptor.
        if (--descriptorUsers[wd] == 0) {
            descriptorUsers.erase(wd);
            inotify_rm_watch(inotifyFd, wd);
        }
    }

private:
    struct Subscription {
        int wd = -1;
        int fd = -1;
        std::shared_ptr<SerialQueue> queue;
        Handler handler;
        // Events not yet handed to the handler; scheduled is true while a delivery for them waits
        // in the queue.
        FileWatchEvents pending;
        bool scheduled = false;
    };

    void readLoop() {
        alignas(struct inotify_event) std::array<char, 64 * 1024> buffer{};
        std::array<pollfd, 2> fds{{{inotifyFd, POLLIN, 0}, {wakeFd, POLLIN, 0}}};
        while (true) {
            if (::poll(fds.data(), fds.size(), -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            // Checked before reading, so shutdown wins over events that are still unread.
            if (fds[1].revents != 0) return;
            const ssize_t length = ::read(inotifyFd, buffer.data(), buffer.size());
            if (length <= 0) continue;
            std::lock_guard guard(lock);
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                // An overflow event belongs to no watch, so it cannot be matched by descriptor.
                if (event->mask & IN_Q_OVERFLOW) {
                    // Lost events: every watcher reads its file again.
                    for (auto& [token, subscription] : subscriptions) post(token, subscription, {.write = true});
                    continue;
                }
                for (auto& [token, subscription] : subscriptions) {
                    if (subscription.wd != event->wd) continue;
                    post(token, subscription, eventsFor(event->mask, subscription.fd));
                }
            }
        }
    }

    // Translates a kernel mask into the event set. IN_UNMOUNT and IN_IGNORED arrive without being
    // asked for in the mask. A chmod raises IN_ATTRIB with the link count still above 0, so the
    // set stays empty and post drops it; unlinking the last name brings the count to 0 and reports
    // a deletion.
    static FileWatchEvents eventsFor(std::uint32_t mask, int fd) {
        FileWatchEvents events;
        events.write = (mask & IN_MODIFY) != 0;
        events.renamed = (mask & IN_MOVE_SELF) != 0;
        events.revoked = (mask & (IN_UNMOUNT | IN_IGNORED)) != 0;
        events.deleted = (mask & IN_DELETE_SELF) != 0;
        // An open file that loses its last link only changes its link count.
        if (mask & IN_ATTRIB) {
            struct stat status {};
            if (::fstat(fd, &status) == 0 && status.st_nlink == 0) events.deleted = true;
        }
        return events;
    }

    // Called with `lock` held.
    void post(Token token, Subscription& subscription, const FileWatchEvents& events) {
        if (!events.any()) return;
        subscription.pending.merge(events);
        // Three writes before the queue gets to run give one delivery: the first schedules it and
        // the other two only merge.
        if (subscription.scheduled) return;
        subscription.scheduled = true;
        // A weak pointer keeps a queued delivery from prolonging the watcher's life.
        std::weak_ptr<InotifyWatcher> weak = weak_from_this();
        subscription.queue->async([weak, token] {
            if (auto self = weak.lock()) self->deliver(token);
        });
    }

    void deliver(Token token) {
        Handler handler;
        FileWatchEvents events;
        {
            std::lock_guard guard(lock);
            const auto found = subscriptions.find(token);
            if (found == subscriptions.end()) return;
            events = found->second.pending;
            found->second.pending = {};
            // Cleared before the handler runs, so an event arriving during the call schedules a
            // new delivery instead of being left in pending.
            found->second.scheduled = false;
            handler = found->second.handler;
        }
        handler(events);
    }

    const int inotifyFd;
    const int wakeFd;
    std::thread reader;
    std::mutex lock;
    Token lastToken = 0;
    std::map<Token, Subscription> subscriptions;
    std::map<int, int> descriptorUsers;
};

} // namespace

// Builds the watcher on the first call and hands the same pointer to later callers; a null result
// is kept in the same way.
std::shared_ptr<FileWatcher> InotifyFileWatcher::shared() {
    static const std::shared_ptr<FileWatcher> instance = []() -> std::shared_ptr<FileWatcher> {
        const int inotifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (inotifyFd < 0) return nullptr;
        const int wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wakeFd < 0) {
            ::close(inotifyFd);
            return nullptr;
        }
        auto watcher = std::make_shared<InotifyWatcher>(inotifyFd, wakeFd);
        watcher->start();
        return watcher;
    }();
    return instance;
}

} // namespace torvel
