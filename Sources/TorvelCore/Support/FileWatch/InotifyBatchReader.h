#pragma once

#include "TorvelCore/Support/SerialQueue.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

struct inotify_event;

namespace torvel {

// One inotify descriptor of a folder watcher, read on a thread of its own. What its events name is
// gathered for a latency and handed to a queue as one sorted batch; an empty batch means the
// kernel's queue overflowed.
class InotifyBatchReader {
public:
    using Handler = std::function<void(std::vector<std::string> batch)>;
    // Adds what one event names to the batch, on the reader thread. False when the event does not
    // count (no batch is started for it).
    using Sorter = std::function<bool(const inotify_event& event, std::set<std::string>& batch)>;

    explicit InotifyBatchReader(double latencySeconds) : latency(latencySeconds) {}
    ~InotifyBatchReader() { stop(); }
    InotifyBatchReader(const InotifyBatchReader&) = delete;
    InotifyBatchReader& operator=(const InotifyBatchReader&) = delete;

    // Opens the descriptors; false when the system refuses.
    bool open();
    // The inotify descriptor watches are added to, or -1 when not open.
    int descriptor() const { return inotifyFd; }
    void start(std::shared_ptr<SerialQueue> queue, Handler handler, Sorter sorter);
    // After this returns the handler is never called again, provided it runs on the handler's queue.
    void stop();

private:
    struct Delivery;

    static void post(const std::shared_ptr<Delivery>& live, std::vector<std::string> batch);
    void readLoop(const std::shared_ptr<Delivery>& live, const Sorter& sorter);
    void closeDescriptors();

    const double latency;
    int inotifyFd = -1;
    int wakeFd = -1;
    std::thread reader;
    std::shared_ptr<Delivery> delivery;
};

} // namespace torvel
