#include "Torvel/Process/RunningBundleIdentifierIndex.h"

namespace torvel {

RunningBundleIdentifierIndex::RunningBundleIdentifierIndex(Source source, ObserveChanges observeChanges)
    : source(std::move(source)) {
    if (!observeChanges) return;
    // The handler holds the flag weakly: a change reported after the index is gone does nothing.
    std::weak_ptr<bool> flag = changed;
    changeToken = observeChanges([flag] {
        if (const auto alive = flag.lock()) *alive = true;
    });
}

RunningBundleIdentifierIndex& RunningBundleIdentifierIndex::shared() {
    // No application registry with bundle ids exists here, so nothing ever changes either.
    static RunningBundleIdentifierIndex index([] { return std::optional<std::vector<ApplicationRef>>(); }, {});
    return index;
}

RunningApplications RunningBundleIdentifierIndex::bundleIdentifiers() {
    ++askCount_;
    if (!*changed && lastAnswer) {
        lastAskWasSweep_ = false;
        return *lastAnswer;
    }
    // Cleared before the read, so a change reported during it makes the next ask read again.
    *changed = false;
    lastAskWasSweep_ = true;
    const std::optional<std::vector<ApplicationRef>> applications = source ? source() : std::nullopt;
    if (!applications) {
        known.clear();
        lastAnswer = RunningApplications::unavailable();
    } else {
        lastAnswer = RunningApplications::known(bundleIdentifiers(*applications));
    }
    return *lastAnswer;
}

std::set<std::string> RunningBundleIdentifierIndex::bundleIdentifiers(const std::vector<ApplicationRef>& applications) {
    std::map<const Application*, Entry> next;
    std::set<std::string> ids;
    for (const ApplicationRef& app : applications) {
        if (!app) continue;
        const auto found = known.find(app.get());
        const Entry entry = found != known.end() ? found->second : Entry{app, app->bundleIdentifier()};
        if (entry.bundleId) ids.insert(*entry.bundleId);
        next.emplace(app.get(), entry);
    }
    known = std::move(next);
    return ids;
}

} // namespace torvel
