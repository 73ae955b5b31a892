/*
 * Runs a reader thread that polls an inotify descriptor and an eventfd, gathers names through the
 * sorter and posts them as batches to a queue. The calls go in order: open, add watches on the
 * descriptor, start, then stop, which also closes both descriptors. The thread and the queued
 * batches share one Delivery, whose cancelled flag lets stop silence batches that are already
 * queued.
 */
#include "TorvelCore/Support/FileWatch/InotifyBatchReader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <mutex>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace torvel {

// Held by shared pointer, so a batch still waiting in the queue can check the flag after the
// reader itself is gone.
struct InotifyBatchReader::Delivery {
    std::mutex lock;
    bool cancelled = false;
    std::shared_ptr<SerialQueue> queue;
    Handler handler;
};

bool InotifyBatchReader::open() {
    // Ends an earlier run first, so its thread and descriptors are not left behind.
    stop();
    inotifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotifyFd < 0) return false;
    wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0) {
        closeDescriptors();
        return false;
    }
    return true;
}

void InotifyBatchReader::start(std::shared_ptr<SerialQueue> queue, Handler handler, Sorter sorter) {
    auto live = std::make_shared<Delivery>();
    live->queue = std::move(queue);
    live->handler = std::move(handler);
    delivery = live;
    reader = std::thread([this, live, sorter = std::move(sorter)] { readLoop(live, sorter); });
}

void InotifyBatchReader::stop() {
    if (delivery) {
        const std::lock_guard<std::mutex> guard(delivery->lock);
        delivery->cancelled = true;
    }
    if (reader.joinable()) {
        // The thread may be in a poll without a timeout; a write to the eventfd wakes it so that
        // the join can finish. The descriptors are closed only after the join, while nobody polls
        // them.
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeFd, &one, sizeof one);
        reader.join();
    }
    delivery.reset();
    closeDescriptors();
}

void InotifyBatchReader::closeDescriptors() {
    if (inotifyFd >= 0) ::close(inotifyFd);
    if (wakeFd >= 0) ::close(wakeFd);
    inotifyFd = -1;
    wakeFd = -1;
}

void InotifyBatchReader::post(const std::shared_ptr<Delivery>& live, std::vector<std::string> batch) {
    live->queue->async([live, batch = std::move(batch)] {
        Handler handler;
        {
            const std::lock_guard<std::mutex> guard(live->lock);
            if (live->cancelled) return;
            handler = live->handler;
        }
        // Runs without the lock, so the handler may call stop, which takes the same lock.
        handler(batch);
    });
}

void InotifyBatchReader::readLoop(const std::shared_ptr<Delivery>& live, const Sorter& sorter) {
    using Clock = std::chrono::steady_clock;
    alignas(struct inotify_event) std::array<char, 64 * 1024> buffer{};
    std::array<pollfd, 2> fds{{{inotifyFd, POLLIN, 0}, {wakeFd, POLLIN, 0}}};
    std::set<std::string> changed;
    bool overflowed = false;
    // Set while a batch is being gathered: when it is handed over.
    bool gathering = false;
    Clock::time_point due{};
    while (true) {
        int timeout = -1;
        if (gathering) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count();
            // Clamped at zero because poll takes a negative timeout as waiting forever, which
            // would hold back a batch that is already due.
            timeout = static_cast<int>(std::max<long long>(0, left));
        }
        const int ready = ::poll(fds.data(), fds.size(), timeout);
        if (ready < 0 && errno != EINTR) return;
        // A stop ends the loop at once, and names gathered but not yet posted are dropped.
        if (fds[1].revents != 0) return;
        if (ready > 0 && (fds[0].revents & POLLIN)) {
            const ssize_t length = ::read(inotifyFd, buffer.data(), buffer.size());
            for (ssize_t at = 0; length > 0 && at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                // Events vary in length: each is the fixed header plus len bytes of padded name.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if (event->mask & IN_Q_OVERFLOW) {
                    overflowed = true;
                } else if (!sorter(*event, changed)) {
                    continue;
                }
                // Only the first event sets the due time. With a latency of 1.0, events at 0, 0.4
                // and 0.9 seconds go out together at about 1.0, so steady changes cannot put a
                // batch off.
                if (!gathering) {
                    gathering = true;
                    due = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(latency));
                }
            }
        }
        if (gathering && Clock::now() >= due) {
            // After an overflow the gathered names are incomplete, so the empty list replaces
            // them.
            post(live, overflowed ? std::vector<std::string>() : std::vector<std::string>(changed.begin(), changed.end()));
            changed.clear();
            overflowed = false;
            gathering = false;
        }
    }
}

} // namespace torvel
