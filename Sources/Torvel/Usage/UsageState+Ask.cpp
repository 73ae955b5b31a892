/*
 * Asks for the usage of one idle Claude or Codex environment at a time.
 * askNextIdleEnvironmentIfDue picks a candidate from the last signals and meters, launchUsageAsk
 * runs the blocking work on a pool thread with copied state, and landUsageAsk takes the answer
 * back on the application's thread. There it updates the ask book and may start a limits refresh
 * or the next ask. A set askCancellation means an ask is still out, and the generation tells a
 * landing whether the book was renewed meanwhile.
 */
#include "Torvel/Usage/UsageState.h"

#include "Torvel/Usage/Codex/CodexAskedReadingMemo.h"
#include "Torvel/Usage/Codex/CodexLiveHomes.h"
#include "Torvel/Usage/Codex/SystemCodexDaemonUsageAsk.h"
#include "Torvel/Usage/Codex/SystemCodexUsageAsk.h"
#include "Torvel/Usage/SystemClaudeUsageAsk.h"
#include "Torvel/Usage/UsageStateHost.h"
#include "TorvelCore/AccountUsage/Asks/ClaudeAskTarget.h"
#include "TorvelCore/AccountUsage/Codex/CodexHomes.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeTrafficGate.h"
#include "TorvelCore/CodexRPC/CodexDaemonSocket.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Process/ProcessEnvironment.h"
#include "TorvelCore/Support/FileContents.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include <sys/stat.h>

namespace torvel {

namespace {

const Log& usageAskLog() {
    static const Log* const log = new Log("usage-ask");
    return *log;
}

std::optional<Bytes> readWhole(const std::string& path) { return FileContents::read(path); }

} // namespace

bool UsageState::usageRefreshIdleIsOn(const UserDefaults& defaults) {
    return defaults.objectForKey("usageRefreshIdle") ? defaults.boolForKey("usageRefreshIdle") : true;
}

// Created on first use and never destroyed, so a worker may hold a plain pointer to it for as long
// as it runs. The two functions below follow the same pattern.
const ClaudeUsageAsk& UsageState::claudeUsageAsk() {
    static const SystemClaudeUsageAsk* const ask = new SystemClaudeUsageAsk(SystemClaudeUsageAsk::live());
    return *ask;
}

const CodexUsageAsk& UsageState::codexUsageAsk() {
    static const SystemCodexUsageAsk* const ask = new SystemCodexUsageAsk(SystemCodexUsageAsk::live());
    return *ask;
}

const CodexDaemonUsageAsk& UsageState::codexDaemonUsageAsk() {
    static const SystemCodexDaemonUsageAsk* const ask = new SystemCodexDaemonUsageAsk(SystemCodexDaemonUsageAsk::live());
    return *ask;
}

void UsageState::renewUsageAskGeneration() {
    usageAskBook.generation = UsageAskBook::newGeneration();
    // The flag is raised but not reset: the cancelled ask still counts as out until it lands, so
    // no second one starts beside it.
    if (askCancellation) askCancellation->store(true);
}

void UsageState::stopUsage() {
    // Dropped first, so a landing after this point finds no forced refresh owed.
    schedule.clearPendingForced();
    renewUsageAskGeneration();
}

void UsageState::askNextIdleEnvironmentIfDue() {
    // One ask at a time; landUsageAsk calls again once the way is free.
    if (askCancellation) return;
    const UserDefaults& defaults = *selectionStore.defaults;
    if (!showsUsage() || !usageRefreshIdleIsOn(defaults) || !usageAskVisible()) return;
    const TimePoint now = limitsClock();
    std::map<std::string, std::optional<std::string>> accounts;
    for (const AccountUsageReader::DirSignals& signals : lastSignals) {
        const std::optional<std::string> account =
            signals.provider == MeterProvider::codex
                ? signals.codexAccount
                : (signals.identity ? std::optional(signals.identity->accountUuid) : std::nullopt);
        // If a directory appears twice in the signals, its first account is kept.
        accounts.try_emplace(signals.dir, account);
    }
    const auto notRefused = [&](const std::string& dir) {
        const auto account = accounts.find(dir);
        // A directory missing from the signals and one without an account are both looked up with
        // no account.
        return !usageAskBook.isRefused(dir, account == accounts.end() ? std::nullopt : account->second, now);
    };
    // Codex's switch is off until the user turns it on.
    const bool codexOn = defaults.objectForKey("cli_enabled_codex") && defaults.boolForKey("cli_enabled_codex");
    std::vector<UsageAskPolicy::Candidate> all = UsageAskPolicy::claudeCandidates(lastSignals, accountMetersValue, notRefused);
    // With the switch off the filter rejects each Codex directory, whatever the book says about
    // it.
    const std::vector<UsageAskPolicy::Candidate> codex = UsageAskPolicy::codexCandidates(
        lastSignals, accountMetersValue, [&](const std::string& dir) { return codexOn && notRefused(dir); });
    all.insert(all.end(), codex.begin(), codex.end());
    // Both kinds compete in one list, and at most one candidate comes back.
    const std::optional<UsageAskPolicy::Candidate> pick = UsageAskPolicy::nextAsk(
        all, usageAskBook.history, true, true, true, false, usageAskBook.claudeCircuitBroken(now), now);
    if (pick) launchUsageAsk(*pick, now);
}

void UsageState::launchUsageAsk(const UsageAskPolicy::Candidate& pick, TimePoint askedAt) {
    const std::string generation = usageAskBook.generation;
    const std::string homeDir = usageAskHomeDirOverride.value_or(host.homeDir());
    // Shared between this object, which sets it, and the worker, which polls it from another
    // thread; hence the atomic.
    auto cancellation = std::make_shared<std::atomic<bool>>(false);
    askCancellation = cancellation;
    std::function<UsageAskLanding()> run;
    if (pick.kind == UsageAskPolicy::Kind::claude) {
        const ClaudeUsageAsk* ask = claudeUsageAskOverride ? claudeUsageAskOverride.get() : &claudeUsageAsk();
        // Holds an override alive while the worker uses the plain pointer. It is null when the
        // process-wide ask is used, which needs no owner.
        std::shared_ptr<const ClaudeUsageAsk> keep = claudeUsageAskOverride;
        // The closure takes copies and not this, since the object belongs to the main thread and
        // may be gone before the worker runs.
        run = [ask, keep, pick, homeDir, breaker = usageAskBook.breakerExecutable,
               traffic = claudeTrafficMachineOverride, cancellation] {
            const std::optional<ClaudeTrafficGate::MachineLayers> layers =
                traffic ? traffic : std::optional(SystemClaudeUsageAsk::trafficMachine(ProcessEnvironment::current(), homeDir));
            // Catches an ask that was cancelled while it waited in the pool, before the target is
            // resolved.
            if (cancellation->load()) return UsageAskLanding::ofClaude({UsageAskOutcome::of(UsageAskOutcome::Kind::cancelled), std::nullopt});
            const std::optional<ClaudeAskTarget> target =
                ClaudeAskTarget::resolve(pick.dir, pick.account.value_or(""), homeDir, readWhole,
                                         UsageReadingTask::transcriptLastWrite);
            if (!target) return UsageAskLanding::notAskable();
            // The traffic check applies only when machine layers are at hand; a verdict of
            // checksOff ends the ask before any request is made.
            if (layers && ClaudeTrafficGate::verdict(pick.dir, homeDir, *layers, readWhole, UsageReadingTask::transcriptLastWrite).checksOff) {
                return UsageAskLanding::notAskable();
            }
            // While a breaker executable is recorded, the ask goes out only if the executable
            // found now is a different one. The same path, or none found, reports the breaker as
            // held.
            if (breaker) {
                const std::optional<std::string> executable = ask->resolvedExecutable();
                if (!executable || *executable == *breaker) return UsageAskLanding::breakerHeld();
            }
            return UsageAskLanding::ofClaude(ask->ask(*target, cancellation));
        };
    } else {
        const CodexUsageAsk* ask = codexUsageAskOverride ? codexUsageAskOverride.get() : &codexUsageAsk();
        const CodexDaemonUsageAsk* daemon =
            codexDaemonUsageAskOverride ? codexDaemonUsageAskOverride.get() : &codexDaemonUsageAsk();
        std::shared_ptr<const CodexUsageAsk> keepAsk = codexUsageAskOverride;
        std::shared_ptr<const CodexDaemonUsageAsk> keepDaemon = codexDaemonUsageAskOverride;
        run = [ask, daemon, keepAsk, keepDaemon, pick, homeDir, liveHomes = codexAskLiveHomes, cancellation] {
            if (cancellation->load()) return UsageAskLanding::ofCodex(CodexUsageAskResult::cancelled());
            // The file and socket checks use the canonical path, while the direct ask below is
            // given the directory as picked.
            const std::string home = ClaudeConfigPaths::canonical(pick.dir);
            struct stat info {};
            // Any stat failure counts, not just a missing file: without a reachable auth.json
            // there is nothing to ask with.
            if (::stat((home + "/auth.json").c_str(), &info) != 0) return UsageAskLanding::notAskable();
            if (const std::optional<std::string> socket =
                    CodexDaemonSocket::verifiedPath(home, std::nullopt, CodexDaemonSocket::currentEUID())) {
                // A verified daemon is tried first. An empty answer is no failure and falls
                // through to the direct ask.
                if (std::optional<CodexUsageAskResult> answer = daemon->ask(home, *socket, cancellation)) {
                    return UsageAskLanding::ofCodex(*answer);
                }
            }
            const std::optional<std::set<std::string>> inUse =
                liveHomes ? liveHomes() : CodexLiveHomes::system().inUse();
            // An unknown set of live homes is treated like a home in use, so the direct ask runs
            // only when the home is known to be idle.
            if (!inUse || inUse->contains(CodexHomes::key(pick.dir, homeDir))) return UsageAskLanding::notAskable();
            return UsageAskLanding::ofCodex(ask->ask(pick.dir, cancellation));
        };
    }
    // Created here and dereferenced only in the queued call. That call is posted to the
    // application object, which lets it find the pointer empty and drop the landing if this object
    // has died.
    QPointer<UsageState> self(this);
    QThreadPool::globalInstance()->start([self, run = std::move(run), pick, askedAt, generation] {
        UsageAskLanding landing = run();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, landing = std::move(landing), pick, askedAt, generation] {
                if (self) self->landUsageAsk(landing, pick, askedAt, generation);
            },
            Qt::QueuedConnection);
    });
}

void UsageState::landUsageAsk(const UsageAskLanding& landing, const UsageAskPolicy::Candidate& pick,
                              TimePoint askedAt, const std::string& generation) {
    // Must come first: askNextIdleEnvironmentIfDue returns at once while this is set, so the
    // follow-ups below could never start another ask.
    askCancellation.reset();
    UsageAskLanding::Outcome outcome =
        UsageAskLanding::land(landing, pick, askedAt, generation, usageAskBook, limitsClock());
    // The book is replaced before the memo is handled; the other way round, this assignment would
    // wipe the codexRereadOwed set below.
    usageAskBook = std::move(outcome.book);
    if (outcome.log) usageAskLog().info(*outcome.log);
    CodexAskedReadingMemo& memo = CodexAskedReadingMemo::shared();
    switch (outcome.memo) {
    case UsageAskLanding::MemoChange::none: break;
    // A store outcome must come with a reading, which is dereferenced unchecked.
    case UsageAskLanding::MemoChange::store: memo.store(pick.dir, *outcome.reading, outcome.account); break;
    case UsageAskLanding::MemoChange::forget:
        // Only when the memo really held something is a re-read owed; the next forced limits
        // refresh picks it up.
        if (memo.forget(pick.dir)) usageAskBook.codexRereadOwed = true;
        break;
    }
    switch (outcome.next) {
    case UsageAskLanding::Next::nothing: break;
    // This need not start at once: while another reading runs, the schedule remembers it and that
    // reading's landing runs it.
    case UsageAskLanding::Next::forcedRefresh: refreshLimitsIfDue(true); break;
    case UsageAskLanding::Next::askNext: askNextIdleEnvironmentIfDue(); break;
    }
}

} // namespace torvel
