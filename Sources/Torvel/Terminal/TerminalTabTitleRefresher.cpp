/*
 * Carries one title read from the schedule's go-ahead through the background probe and back to the
 * main thread, where the schedule takes the result before the host hears of it.
 */
#include "Torvel/Terminal/TerminalTabTitleRefresher.h"

namespace torvel {

TerminalTabTitleRefresher::TerminalTabTitleRefresher(TerminalTabTitleHost host,
                                                     std::shared_ptr<const TerminalTabTitleProbe> probe,
                                                     std::function<TimePoint()> now)
    : schedule(std::move(now)), host(std::move(host)), probe(std::move(probe)),
      self(std::make_shared<TerminalTabTitleRefresher*>(this)) {}

void TerminalTabTitleRefresher::refreshTerminalTabTitlesIfNeeded(TimePoint now) {
    if (!schedule.beginRefreshIfNeeded(now, host.sessions())) return;
    // The background work copies what it needs and never touches this object; the weak pointer is
    // locked only on the main thread.
    std::weak_ptr<TerminalTabTitleRefresher*> weak = self;
    const auto onMainThread = host.onMainThread;
    host.runInBackground([probe = probe, weak, onMainThread, now] {
        const TerminalTabTitleReadResult result = probe->readTitles();
        onMainThread([weak, result, now] {
            if (const auto alive = weak.lock()) (*alive)->completeTerminalTabTitleFetch(result, now);
        });
    });
}

// The time passed here is when the read was requested, not when it finished.
void TerminalTabTitleRefresher::completeTerminalTabTitleFetch(const TerminalTabTitleReadResult& result, TimePoint now) {
    schedule.complete(result, now);
    host.titlesChanged(schedule.terminalTabTitleRoster);
}

} // namespace torvel
