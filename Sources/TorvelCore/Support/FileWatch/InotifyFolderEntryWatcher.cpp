#include "TorvelCore/Support/FileWatch/InotifyFolderEntryWatcher.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace torvel {

namespace {

constexpr std::uint32_t entryMask =
    IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE | IN_ATTRIB | IN_ONLYDIR;

class Watcher final : public FolderEntryWatcher {
public:
    explicit Watcher(double latency) : latency(latency) {}
    ~Watcher() override { stop(); }

    bool start(const std::string& folder, std::shared_ptr<SerialQueue> queue, Handler handler) override {
        stop();
        inotifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (inotifyFd < 0) return false;
        wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wakeFd < 0 || inotify_add_watch(inotifyFd, folder.c_str(), entryMask) < 0) {
            closeDescriptors();
            return false;
        }
        auto live = std::make_shared<Delivery>();
        live->queue = std::move(queue);
        live->handler = std::move(handler);
        delivery = live;
        reader = std::thread([this, live] { readLoop(live); });
        return true;
    }

    void stop() override {
        if (delivery) {
            const std::lock_guard<std::mutex> guard(delivery->lock);
            delivery->cancelled = true;
        }
        if (reader.joinable()) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t written = ::write(wakeFd, &one, sizeof one);
            reader.join();
        }
        delivery.reset();
        closeDescriptors();
    }

private:
    struct Delivery {
        std::mutex lock;
        bool cancelled = false;
        std::shared_ptr<SerialQueue> queue;
        Handler handler;
    };

    void closeDescriptors() {
        if (inotifyFd >= 0) ::close(inotifyFd);
        if (wakeFd >= 0) ::close(wakeFd);
        inotifyFd = -1;
        wakeFd = -1;
    }

    static void post(const std::shared_ptr<Delivery>& live, std::vector<std::string> batch) {
        live->queue->async([live, batch = std::move(batch)] {
            Handler handler;
            {
                const std::lock_guard<std::mutex> guard(live->lock);
                if (live->cancelled) return;
                handler = live->handler;
            }
            handler(batch);
        });
    }

    void readLoop(const std::shared_ptr<Delivery>& live) {
        using Clock = std::chrono::steady_clock;
        alignas(struct inotify_event) std::array<char, 64 * 1024> buffer{};
        std::array<pollfd, 2> fds{{{inotifyFd, POLLIN, 0}, {wakeFd, POLLIN, 0}}};
        std::set<std::string> changed;
        bool overflowed = false;
        bool gathering = false;
        Clock::time_point due{};
        while (true) {
            int timeout = -1;
            if (gathering) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count();
                timeout = static_cast<int>(std::max<long long>(0, left));
            }
            const int ready = ::poll(fds.data(), fds.size(), timeout);
            if (ready < 0 && errno != EINTR) return;
            if (fds[1].revents != 0) return;
            if (ready > 0 && (fds[0].revents & POLLIN)) {
                const ssize_t length = ::read(inotifyFd, buffer.data(), buffer.size());
                for (ssize_t at = 0; length > 0 && at < length;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                    if (event->mask & IN_Q_OVERFLOW) {
                        overflowed = true;
                    } else if (event->len > 0) {
                        changed.insert(event->name);
                    } else {
                        continue;  // the folder's own events carry no entry
                    }
                    if (!gathering) {
                        gathering = true;
                        due = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(latency));
                    }
                }
            }
            if (gathering && Clock::now() >= due) {
                post(live, overflowed ? std::vector<std::string>() : std::vector<std::string>(changed.begin(), changed.end()));
                changed.clear();
                overflowed = false;
                gathering = false;
            }
        }
    }

    const double latency;
    int inotifyFd = -1;
    int wakeFd = -1;
    std::thread reader;
    std::shared_ptr<Delivery> delivery;
};

} // namespace

std::unique_ptr<FolderEntryWatcher> InotifyFolderEntryWatcher::make(double batchLatencySeconds) {
    return std::make_unique<Watcher>(batchLatencySeconds);
}

} // namespace torvel
