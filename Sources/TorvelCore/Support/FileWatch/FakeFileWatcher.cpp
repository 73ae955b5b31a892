/*
 * Keeps watches in a map under one lock and turns a test's fired events into calls on each
 * matching watch's queue. A fired event carries only the watch's token, and the handler is looked
 * up when the queue runs it, so a watch cancelled in between gets nothing.
 */
#include "TorvelCore/Support/FileWatch/FakeFileWatcher.h"

namespace torvel {

std::optional<FileWatcher::Token> FakeFileWatcher::watchDescriptor(int fd, std::shared_ptr<SerialQueue> queue,
                                                                   Handler handler) {
    std::lock_guard guard(lock);
    // A refusal uses up no token and leaves existing watches alone.
    if (refusing) return std::nullopt;
    const Token token = ++lastToken;
    watches[token] = {fd, std::move(queue), std::move(handler)};
    return token;
}

void FakeFileWatcher::cancel(Token token) {
    std::lock_guard guard(lock);
    watches.erase(token);
}

void FakeFileWatcher::fire(int fd, FileWatchEvents events) {
    std::lock_guard guard(lock);
    for (const auto& [token, watch] : watches) {
        if (watch.fd != fd) continue;
        watch.queue->async([this, token = token, events] {
            Handler handler;
            {
                std::lock_guard inner(lock);
                const auto found = watches.find(token);
                if (found == watches.end()) return;
                handler = found->second.handler;
            }
            // Called with the lock released, so a handler may itself cancel or add watches.
            handler(events);
        });
    }
}

std::vector<int> FakeFileWatcher::watchedDescriptors() const {
    std::lock_guard guard(lock);
    std::vector<int> fds;
    for (const auto& [token, watch] : watches) fds.push_back(watch.fd);
    return fds;
}

void FakeFileWatcher::setRefusing(bool value) {
    std::lock_guard guard(lock);
    refusing = value;
}

} // namespace torvel
