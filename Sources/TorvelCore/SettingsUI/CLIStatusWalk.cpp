/*
 * Asks on a background executor whether each source is installed, then publishes the answers on
 * the main executor and stores them as a snapshot. Calls made during a walk queue on it. A promise
 * says that a forced refresh is coming: it makes the running walk too old to publish and holds
 * waiting callers until the refresh starts a walk or the promise is dropped. State has no lock, so
 * it must be used from the main executor's thread; the background job works only on its captures.
 */
#include "TorvelCore/SettingsUI/CLIStatusWalk.h"

#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+ClaudeProfiles.h"
#include "TorvelCore/Installer/ConfigInstaller+Install.h"

#include <algorithm>

namespace torvel {

struct CLIStatusWalk::State : std::enable_shared_from_this<State> {
    // The most recently started walk, while it runs.
    struct InFlight {
        std::int64_t id = 0;
        // Run in order when the walk's body has ended: its starter first, then those who joined it.
        std::vector<std::function<void(const StatusMap&)>> ended;
    };

    MainExecutor& main;
    Background background;
    std::shared_ptr<InFlight> inFlight;
    std::int64_t nextID = 1;
    // The lowest walk id that may publish. A promise made while walk 3 runs raises it to 4, so
    // walk 3 ends unpublished and walk 4 can publish.
    std::int64_t publishFloor = 1;
    // Outstanding promises. Each must be counted down exactly once: when its forced walk starts,
    // when its call joins another walk, or when its Claim is dropped unused.
    std::int64_t promised = 0;
    std::optional<StatusMap> latest;
    // Callers waiting for an outstanding promise to start its walk or be let go.
    std::vector<Done> waiting;

    State(MainExecutor& main, Background background) : main(main), background(std::move(background)) {}

    void announcePromise() {
        if (inFlight) publishFloor = std::max(publishFloor, inFlight->id + 1);
        ++promised;
    }

    void promiseSettled() {
        --promised;
        wakeWaiters();
    }

    // Something a waiter waits for happened: each looks again on the next turn.
    void wakeWaiters() {
        std::vector<Done> woken;
        woken.swap(waiting);
        for (Done& done : woken)
            main.post([weak = weak_from_this(), done = std::move(done)]() mutable {
                if (const auto self = weak.lock()) self->wait(std::move(done));
            });
    }

    // Calls done only when no walk runs and no promise is outstanding. After a walk ends it checks
    // again on a later turn, because another walk or promise may have come up meanwhile. If
    // nothing was ever published, done gets an empty map.
    void wait(Done done) {
        if (inFlight) {
            inFlight->ended.push_back([this, done = std::move(done)](const StatusMap&) mutable {
                main.post([weak = weak_from_this(), done = std::move(done)]() mutable {
                    if (const auto self = weak.lock()) self->wait(std::move(done));
                });
            });
            return;
        }
        if (promised > 0) {
            waiting.push_back(std::move(done));
            return;
        }
        done(latest.value_or(StatusMap{}));
    }

    void start(bool force, const std::shared_ptr<UserDefaults>& defaults, Sources sources, Read read, Done done) {
        auto walk = std::make_shared<InFlight>();
        walk->id = nextID++;
        inFlight = walk;
        walk->ended.push_back([this, id = walk->id, defaults, done = std::move(done)](const StatusMap& result) mutable {
            // A promise was made after this walk began, so its answers may predate the change; the
            // starter waits on like any other caller.
            if (id < publishFloor) {
                wait(std::move(done));
                return;
            }
            latest = result;
            // Skipping an unchanged result spares a rewrite of the defaults file and a call to its
            // observers.
            if (defaults && storedSnapshot(*defaults) != result) {
                UserDefaults::Dictionary stored;
                for (const auto& [source, installed] : result) stored.emplace(source, installed);
                defaults->set(std::move(stored), snapshotKey);
            }
            done(result);
        });
        // The weak reference lets the owner go away during a walk; the result is then dropped. The
        // executor is held by reference and must outlive the job.
        background([weak = weak_from_this(), walk, sources = std::move(sources), read = std::move(read),
                    &executor = main]() {
            StatusMap result;
            for (const std::string& source : sources()) result[source] = read(source);
            executor.post([weak, walk, result = std::move(result)] {
                if (const auto self = weak.lock()) self->ended(walk, result);
            });
        });
        // The walk now stands in for the promise. Woken waiters find inFlight set and join it
        // instead of receiving the older result.
        if (force) --promised;
        wakeWaiters();
    }

    void ended(const std::shared_ptr<InFlight>& walk, const StatusMap& result) {
        // A forced continuation may replace a running walk that is too old, so a walk clears the
        // slot only if it still holds it. Clearing comes before the continuations, which may start
        // the next walk.
        if (inFlight == walk) inFlight.reset();
        std::vector<std::function<void(const StatusMap&)>> continuations;
        continuations.swap(walk->ended);
        for (auto& continuation : continuations) continuation(result);
        wakeWaiters();
    }
};

// Settles its promise on destruction unless refreshed has taken it over through kept, so an
// abandoned promise cannot hold waiters forever.
struct CLIStatusWalk::Promise::Claim {
    std::weak_ptr<State> state;
    bool kept = false;

    explicit Claim(std::weak_ptr<State> state) : state(std::move(state)) {}
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;
    ~Claim() {
        if (kept) return;
        if (const auto owner = state.lock()) owner->promiseSettled();
    }
};

CLIStatusWalk::CLIStatusWalk(MainExecutor& main, Background background)
    : state(std::make_shared<State>(main, std::move(background))) {}

CLIStatusWalk::~CLIStatusWalk() = default;

CLIStatusWalk::Promise CLIStatusWalk::promise() {
    state->announcePromise();
    Promise made;
    made.claim = std::make_shared<Promise::Claim>(state);
    return made;
}

void CLIStatusWalk::refreshed(bool force, std::optional<Promise> promisedAlready, std::shared_ptr<UserDefaults> defaults,
                              Sources sources, Read read, Done done) {
    // A promise already taken over by an earlier call does not count again; a forced call then
    // announces a new one.
    const bool holdsPromise = promisedAlready && !promisedAlready->isEmpty() && !promisedAlready->claim->kept;
    if (force) {
        // From here on `refreshed` settles the promise itself.
        if (holdsPromise) promisedAlready->claim->kept = true;
        else state->announcePromise();
    }
    State& walk = *state;
    if (!walk.inFlight) {
        walk.start(force, defaults, std::move(sources), std::move(read), std::move(done));
        return;
    }
    // Capturing State by reference avoids an ownership cycle through inFlight; ended runs this
    // while State is held.
    walk.inFlight->ended.push_back([&walk, force, defaults, sources = std::move(sources), read = std::move(read),
                                    done = std::move(done)](const StatusMap&) mutable {
        if (!force) {
            walk.wait(std::move(done));
            return;
        }
        // Of several forced calls queued on one walk, the first starts the next walk and the
        // others join it, each settling its own promise.
        if (walk.inFlight && walk.inFlight->id >= walk.publishFloor) {
            walk.promiseSettled();
            walk.wait(std::move(done));
            return;
        }
        walk.start(true, defaults, std::move(sources), std::move(read), std::move(done));
    });
}

std::optional<CLIStatusWalk::StatusMap> CLIStatusWalk::latest() const { return state->latest; }

std::vector<std::string> CLIStatusWalk::shippedSources(const InstallerHost& host) {
    std::vector<std::string> sources;
    for (const CLIConfig& cli : ConfigInstaller::allCLIs(host))
        if (cli.source != "cowork") sources.push_back(cli.source);
    sources.emplace_back("opencode");
    // This key is no agent; it rides along as a source so that its answer lands in the same map,
    // and shippedRead tests for it first.
    sources.emplace_back(removableHooksKey);
    return sources;
}

CLIStatusWalk::Read CLIStatusWalk::shippedRead(const InstallerHost& host) {
    // The host is copied into the closure, since the reading happens later on the background
    // executor.
    return [host](const std::string& source) {
        if (source == removableHooksKey)
            return ConfigInstaller::claudeHooksRemovableInAnyDir(host, ConfigInstaller::claudeHookDirs(host),
                                                                ConfigInstaller::torvelDir(host));
        if (source == "cline" && !ConfigInstaller::isEnabled(source, host)) return false;
        return ConfigInstaller::isInstalled(source, host);
    };
}

CLIStatusWalk::StatusMap CLIStatusWalk::storedSnapshot(const UserDefaults& defaults) {
    const auto stored = defaults.dictionaryForKey(snapshotKey);
    if (!stored) return {};
    StatusMap snapshot;
    for (const auto& [source, value] : *stored) {
        const bool* installed = value.as<bool>();
        // One value of another kind discards the whole snapshot, so a partial map is never taken
        // for a full one.
        if (!installed) return {};
        snapshot.emplace(source, *installed);
    }
    return snapshot;
}

} // namespace torvel
