#pragma once

#include "TorvelCore/Support/FileWatch/FileWatcher.h"

#include <map>
#include <mutex>
#include <vector>

namespace torvel {

// A file watcher for tests: it records the watches and delivers only the events a test fires.
class FakeFileWatcher final : public FileWatcher {
public:
    std::optional<Token> watchDescriptor(int fd, std::shared_ptr<SerialQueue> queue, Handler handler) override;
    void cancel(Token token) override;

    // Posts `events` to the handler of every live watch on `fd`, on that watch's queue.
    void fire(int fd, FileWatchEvents events);
    std::vector<int> watchedDescriptors() const;
    // Refuses every new watch while set, as a kernel out of watches would.
    void setRefusing(bool refusing);

private:
    struct Watch {
        int fd = -1;
        std::shared_ptr<SerialQueue> queue;
        Handler handler;
    };

    mutable std::mutex lock;
    Token lastToken = 0;
    bool refusing = false;
    std::map<Token, Watch> watches;
};

} // namespace torvel
