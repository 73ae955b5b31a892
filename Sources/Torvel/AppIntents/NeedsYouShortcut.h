#pragma once

#include "Torvel/AppIntents/NeedsYouShortcutHost.h"
#include "Torvel/AppIntents/ShortcutRunCenter.h"
#include "Torvel/AppIntents/ShortcutRunning.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/NeedsYouShortcut/NeedsYouCard.h"

#include <QObject>

#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// Runs the user's needs-you command once each time a card starts needing the user: after a grace
// second, while it is switched on, a command is chosen and nothing mutes the app; one run at a
// time, and the cards that arrive during a run go together in one run after it. Main thread.
class NeedsYouShortcut : public QObject {
    Q_OBJECT

public:
    struct Services {
        ShortcutRunCenter* center = &ShortcutRunCenter::shared();
        // The runner is the center's unless a test puts its own.
        std::shared_ptr<const ShortcutRunning> shortcutRunner;
        // Runs a command away from the main thread.
        ShortcutRunCenter::Dispatch shortcutDispatch;
        // Calls `work` on the main thread after `seconds`, while this object exists.
        std::function<void(double seconds, std::function<void()> work)> after;
    };

    static constexpr double graceSeconds = 1;
    static constexpr std::string_view enabledKey = "runShortcutOnNeedsYou";
    static constexpr std::string_view identifierKey = "runShortcutIdentifier";
    static constexpr std::string_view nameKey = "runShortcutName";
    static constexpr std::string_view showsNamesKey = "appIntentsShowsNames";

    NeedsYouShortcut(NeedsYouShortcutHost& host, Services services, QObject* parent = nullptr);

    // The store's refresh of derived state ends here.
    void observeNeedsYouShortcut();
    // The settings' Test: the chosen command with the text a Claude card would give, muted or not.
    void runShortcutTest();
    // The restore of the saved cards is done: later arrivals report.
    void setSeedDone() { seedDone = true; }
    bool shortcutSeedDone() const { return seedDone; }
    bool shortcutRunInFlight() const { return runInFlight; }

    std::vector<NeedsYouCard> shortcutCards() const { return shortcutCards(hiddenWhenOneNeedsYou()); }
    // The command's input for the cards of these agents, in the app's language.
    static std::string shortcutInput(const std::vector<std::string>& sources);
    bool shortcutAllowed() const;

private:
    // What an observation read besides the cards' content: when none of it moved, the next one
    // would report what it did, and is skipped.
    struct Observed {
        std::uint64_t cards = 0;
        std::uint64_t marks = 0;
        bool seeding = false;
        std::set<std::string> hidden;
        bool operator==(const Observed&) const = default;
    };

    std::vector<NeedsYouCard> shortcutCards(const std::set<std::string>& hidden) const;
    // The hidden cards cost a pass over every card and the settings: only asked when a card
    // needs the user.
    std::set<std::string> hiddenWhenOneNeedsYou() const;
    void confirmNeedsYouShortcut(const std::set<std::string>& keys);
    void launchShortcut(const std::string& input, bool test);
    void finishShortcutRun(const ShortcutRunOutcome& outcome);
    std::string inputFor(const std::vector<std::string>& keys) const;

    NeedsYouShortcutHost& host;
    Services outside;
    bool runInFlight = false;
    bool seedDone = false;
    std::optional<Observed> lastObserved;
    Log shortcutLog{"Shortcut"};
};

} // namespace torvel
