/*
 * Forwards each host call of the process watches to a function held in a field, so behaviour is
 * swapped by assignment rather than by subclassing. Every field starts empty, and calling an empty
 * one throws std::bad_function_call, so each must be set before a watch path reaches it.
 */
#pragma once

#include "Torvel/Liveness/ProcessMonitorsHost.h"

namespace torvel {

// The process watches' host as replaceable functions, so the store hands in its own members and a
// test its fakes.
struct ProcessMonitorsSeams : ProcessMonitorsHost {
    // Null means the card is gone: a fired watch is then ignored, and a pending confirmation drops
    // its record without removing anything.
    std::function<const SessionSnapshot*(const std::string&)> sessionOf;
    std::function<bool(const std::string&)> codexTerminalRule;
    std::function<std::optional<ProcessIdentity>(const std::string&)> resolvedIdentity;
    std::function<void(const ProcessIdentity&, const std::string&)> storeIdentity;
    std::function<void(const std::string&)> resetForExit;
    std::function<void(const std::string&, StatusRemovalReason)> remove;
    std::function<bool(const ProcessIdentity&)> isLive;
    std::function<std::optional<ProcessIdentity>(std::int32_t)> parentOf;
    // The returned source belongs to the card's monitor, and destroying it cancels the watch.
    std::function<std::unique_ptr<ProcessExitSource>(const ProcessIdentity&, std::function<void()>)> exitWatchFactory;
    // Stamps the exit that is later compared with the card's last activity, so a fake clock must
    // run on the same time line as the cards it is used with.
    std::function<TimePoint()> clock;

    const SessionSnapshot* session(const std::string& sessionId) const override { return sessionOf(sessionId); }
    bool enforceCodexTerminalRule(const std::string& sessionId) override { return codexTerminalRule(sessionId); }
    std::optional<ProcessIdentity> resolvedSessionProcessIdentity(const std::string& sessionId) override {
        return resolvedIdentity(sessionId);
    }
    void setSessionProcessIdentity(const ProcessIdentity& identity, const std::string& sessionId) override {
        storeIdentity(identity, sessionId);
    }
    void resetForProcessExit(const std::string& sessionId) override { resetForExit(sessionId); }
    void removeSession(const std::string& sessionId, StatusRemovalReason reason) override { remove(sessionId, reason); }
    bool isLiveProcess(const ProcessIdentity& identity) const override { return isLive(identity); }
    std::optional<ProcessIdentity> parentIdentity(std::int32_t pid) const override { return parentOf(pid); }
    std::unique_ptr<ProcessExitSource> watchExit(const ProcessIdentity& process, std::function<void()> onExit) override {
        return exitWatchFactory(process, std::move(onExit));
    }
    TimePoint now() const override { return clock(); }
};

} // namespace torvel
