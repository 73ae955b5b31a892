/*
 * Ends every running copy found under an identifier and reports the worst result among them. Each
 * copy is handled in turn: it is asked to quit, watched, and only if it stays is it killed and
 * watched again. Time, sleep, process lookup and the signal probe come through a Host, so the same
 * path runs against fakes. The calling thread is blocked throughout, up to about 4.5 s for each
 * stubborn copy.
 */
#include "Torvel/Shell/OldInstanceGuard.h"

#include "TorvelCore/Log/Log.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <thread>

namespace torvel::OldInstanceGuard {
namespace {

constexpr double politeWaitSeconds = 3.0;
constexpr int politeTries = 60;
constexpr double forcedWaitSeconds = 1.5;
constexpr int forcedTries = 30;
constexpr double pollSeconds = 0.05;

const Log& guardLog() {
    static const Log log("OldInstanceGuard");
    return log;
}

// Only "no such process" means gone: a permission error means someone else's live process.
bool isGone(const RunningInstance& instance, const Host& host) {
    if (instance.isTerminated()) return true;
    return host.signalProbe(instance.processIdentifier()) == ESRCH;
}

// Relies on the enumerators of Outcome being numbered from best to worst. A quit (1), then a
// survivor (3), then a forced end (2) leaves 3.
void raise(Outcome& outcome, Outcome atLeast) {
    outcome = std::max(outcome, atLeast);
}

// Waits for `instance` to go, at most `tries` sleeps or until `seconds` of uptime have passed.
// After the last sleep it looks once more.
bool waitUntilGone(const RunningInstance& instance, const Host& host, double seconds, int tries) {
    // Two limits end the loop: the deadline when sleeps overrun, and the try count when the host's
    // uptime does not advance.
    const double deadline = host.uptime() + seconds;
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (isGone(instance, host)) return true;
        if (host.uptime() >= deadline) return false;
        host.sleep(pollSeconds);
    }
    return isGone(instance, host);
}

Outcome endInstance(RunningInstance& instance, const Host& host) {
    if (isGone(instance, host)) return Outcome::quitOnRequest;

    // What the request returns is ignored, since it only tells whether it was sent; the wait that
    // follows decides the outcome.
    instance.terminate();
    if (waitUntilGone(instance, host, politeWaitSeconds, politeTries))
        return Outcome::quitOnRequest;

    instance.forceTerminate();
    if (waitUntilGone(instance, host, forcedWaitSeconds, forcedTries))
        return Outcome::forceTerminated;
    return Outcome::survived;
}

// On Linux the boot clock also counts time spent suspended, which the monotonic fallback does not.
// Either one keeps running forward when the wall clock is set.
double bootUptime() {
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

} // namespace

Host Host::production() {
    Host host;
    host.runningInstances = [](const std::string&) { return std::vector<std::shared_ptr<RunningInstance>>{}; };
    host.uptime = bootUptime;
    host.sleep = [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); };
    host.signalProbe = [](std::int32_t pid) { return ::kill(pid, 0) == 0 ? 0 : errno; };
    return host;
}

Outcome endOldInstances(const std::string& bundleID) {
    return endOldInstances(bundleID, Host::production());
}

Outcome endOldInstances(const std::string& bundleID, const Host& host) {
    const auto instances = host.runningInstances(bundleID);
    if (instances.empty()) return Outcome::notRunning;

    guardLog().info(std::to_string(instances.size()) + " running instance(s) of " + bundleID +
                    " found — ending them before reading shared state");

    Outcome outcome = Outcome::notRunning;
    for (const auto& instance : instances) {
        // Null entries are skipped, so a list holding nothing else still ends as notRunning.
        if (!instance) continue;
        raise(outcome, endInstance(*instance, host));
    }

    switch (outcome) {
    case Outcome::notRunning: break;
    case Outcome::quitOnRequest: guardLog().info("Old instance quit; the shared session file is ours"); break;
    case Outcome::forceTerminated:
        guardLog().info("Old instance ignored the quit request and was force-terminated");
        break;
    case Outcome::survived:
        guardLog().error("Old instance survived both a quit request and a force-terminate — "
                         "~/.torvel/sessions.json has two writers this launch");
        break;
    }
    return outcome;
}

} // namespace torvel::OldInstanceGuard
