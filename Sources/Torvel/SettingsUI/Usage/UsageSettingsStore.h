#pragma once

#include "TorvelCore/AccountUsage/Model/AccountMeter.h"
#include "TorvelCore/AccountUsage/Readers/EnvironmentAccounts.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <vector>

class QObject;

namespace torvel {

// What the Usage page reads of the central store and asks of it. Without a store every read is
// empty and every ask does nothing, except forgetting the remembered account names, which needs
// no store.
struct UsageSettingsStore {
    std::function<bool()> present = [] { return false; };
    std::function<std::vector<AccountMeter>()> accountMeters = [] { return std::vector<AccountMeter>{}; };
    std::function<std::vector<EnvironmentAccounts::Line>()> environmentLines = [] {
        return std::vector<EnvironmentAccounts::Line>{};
    };
    // A Claude Code session has a card.
    std::function<bool()> hasClaudeSessions = [] { return false; };
    // The store's usage clock: what the readings' ages and resets are told against.
    std::function<TimePoint()> now = [] { return WallClock::now(); };
    // Calls `changed` on `context`'s thread whenever the meters or environment lines change.
    std::function<void(QObject* context, std::function<void()> changed)> followChanges = [](QObject*, std::function<void()>) {};
    // Calls `changed` on `context`'s thread whenever the cards change.
    std::function<void(QObject* context, std::function<void()> changed)> followSessions = [](QObject*, std::function<void()>) {};

    std::function<bool()> usagePageVisible = [] { return false; };
    std::function<void(bool visible)> setUsagePageVisible = [](bool) {};
    std::function<void()> updateLimitsTimer = [] {};
    std::function<void(bool force)> refreshLimitsIfDue = [](bool) {};

    // Seeds the panel's selection from the candidates the first time there are any.
    std::function<void()> initializeUsageSelection = [] {};
    std::function<void()> refreshClaudeUsageIfStale = [] {};
    // A new ask generation and the running ask cancelled: a late answer lands without effect.
    std::function<void()> abandonUsageAsks = [] {};
    // Discovery's folder watch torn down and started again over the discovery roots.
    std::function<void()> restartProjectsWatcher = [] {};
    std::function<void()> forgetAccountNames = [] {};

    // Over the settings window's store, looked up at each call.
    static UsageSettingsStore live();
};

} // namespace torvel
