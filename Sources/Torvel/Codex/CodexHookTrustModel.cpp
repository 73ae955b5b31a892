/*
 * Tracks whether Codex trusts the app's hooks and combines that with the phase of a grant request
 * into what the interface shows. A background read of the files is posted to the main queue,
 * stored by setDetection and then compared with Codex's own hook list if a client is connected.
 * Hook traffic can stand in as proof of trust until a differing detection arrives. allow() starts
 * a grant and finish() records its outcome, while a decline is kept in the settings. Counters
 * discard answers that a newer read or disarm() has overtaken.
 */
#include "Torvel/Codex/CodexHookTrustModel.h"

#include "Torvel/L10n/L10n.h"
#include "Torvel/Platform/AccessibilityAnnouncer.h"
#include "Torvel/Platform/QtMainExecutor.h"
#include "TorvelCore/Codex/CodexPermissionRules.h"
#include "TorvelCore/CodexTrust/CodexHookTrustDetector.h"
#include "TorvelCore/CodexTrust/CodexHookTrustGrant.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/FileWatch/InotifyFolderEntryWatcher.h"
#include "TorvelCore/Support/TorvelHome.h"
#include "TorvelCore/Text/Text.h"

#include <QPointer>
#include <QThreadPool>

#include <algorithm>

namespace torvel {

namespace {

using Kind = CodexHookTrustState::Kind;
using FailureKind = CodexHookTrustFailure::Kind;

// "pre_tool_use:0:0": the key's last three pieces; the path before them never reaches the log.
std::string shortKey(const std::string& key) {
    // Counting from the end means colons inside the path cannot shift the cut. A key of three
    // pieces or fewer is kept whole.
    const std::vector<std::string> pieces = Text::split(key, ':', true);
    const std::size_t first = pieces.size() > 3 ? pieces.size() - 3 : 0;
    return Text::join(std::vector<std::string>(pieces.begin() + static_cast<std::ptrdiff_t>(first), pieces.end()), ":");
}

std::string failureDetail(const CodexHookTrustFailure& failure) {
    switch (failure.kind) {
    case FailureKind::noClient: return "noClient; nothing written";
    case FailureKind::listFailed: return "listFailed; nothing written";
    case FailureKind::noneOfOurs: return "noneOfOurs; nothing written";
    case FailureKind::writeFailed: return "writeFailed; the write went to codex unconfirmed";
    case FailureKind::notConfirmed: return "notConfirmed; the write went to codex unconfirmed";
    case FailureKind::refused: break;
    }
    const std::string message = Text::replacingAll(failure.message, TorvelHome::current().path, "~");
    // Only a refusal of "config/batchWrite" concerns the write itself; one for "hooks/list", for
    // example, ends in "nothing written".
    return "codex refused " + failure.method + " (code " + std::to_string(failure.code) + ": " + message + "); " +
           (failure.method == "config/batchWrite" ? "codex refused the write" : "nothing written");
}

} // namespace

CodexHookTrustModel::Services CodexHookTrustModel::Services::standard() {
    Services services;
    services.defaults = SettingsStore::defaults();
    services.codexHome = [] { return CodexPermissionRules::codexHome(); };
    services.readDetection = [](const std::string& codexHome) {
        return CodexHookTrustDetector::detect(codexHome, chatGPTAppInstalled());
    };
    services.runInBackground = [](std::function<void()> job) { QThreadPool::globalInstance()->start(std::move(job)); };
    services.main = &QtMainExecutor::shared();
    services.announce = [](const std::string& text) {
        AccessibilityAnnouncer::shared().announce(QString::fromStdString(text), AccessibilityAnnouncer::Priority::assertive);
    };
    services.localized = [](std::string_view key) { return L10n::shared()[key]; };
    services.makeEntryWatcher = [] { return InotifyFolderEntryWatcher::make(); };
    services.log = [](const std::string& line) {
        static const Log trustLog("CodexTrust");
        trustLog.info(line);
    };
    return services;
}

// The model is never destroyed, so it lasts until the process ends. A language switch emits
// changed() because the text getters translate at call time and their readers must ask again.
CodexHookTrustModel& CodexHookTrustModel::shared() {
    static auto* model = [] {
        auto* made = new CodexHookTrustModel(Services::standard());
        QObject::connect(&L10n::shared(), &L10n::languageChanged, made, &CodexHookTrustModel::changed);
        return made;
    }();
    return *model;
}

// The initializers read this->services because the parameter of the same name has already been
// moved from. The services member must therefore be initialized before current and isDeclined.
CodexHookTrustModel::CodexHookTrustModel(Services services, QObject* parent)
    : QObject(parent),
      services(std::move(services)),
      current(CodexHookTrustDetection::placeholder(this->services.codexHome())),
      isDeclined(this->services.defaults->boolForKey(declinedKey)) {}

CodexHookTrustModel::~CodexHookTrustModel() {
    // The watch ends before anything it could call goes.
    watcher.reset();
}

std::string CodexHookTrustModel::text(std::string_view key) const { return services.localized(key); }

// Traffic proof outranks the stored detection without altering it, so dropping the proof brings
// the detected state back.
CodexHookTrustState CodexHookTrustModel::state() const {
    return trafficProofBasis ? CodexHookTrustState::trusted() : current.state;
}

// The order of the checks is the priority. A running request shows even without the desktop app,
// and a granted phase shows only while the state is still trusted. A decline hides the prompt, and
// with it the failed flag.
std::optional<CodexTrustPresentation> CodexHookTrustModel::presentation() const {
    using Presentation = CodexTrustPresentation;
    if (currentPhase.kind == Phase::Kind::asking) return Presentation{Presentation::Kind::asking, false};
    if (!current.appInstalled) return std::nullopt;
    const CodexHookTrustState now = state();
    if (currentPhase.kind == Phase::Kind::granted && now.kind == Kind::trusted) return Presentation{Presentation::Kind::granted, false};
    if (!now.waitsForTrust()) return std::nullopt;
    if (isDeclined) return Presentation{Presentation::Kind::declined, false};
    return Presentation{Presentation::Kind::prompt, currentPhase.kind == Phase::Kind::failed};
}

std::optional<std::string> CodexHookTrustModel::failureNoteKey() const {
    if (currentPhase.kind != Phase::Kind::failed) return std::nullopt;
    switch (currentPhase.failure.kind) {
    case FailureKind::noClient:
    case FailureKind::listFailed: return "codex_trust_failed_note";
    case FailureKind::noneOfOurs: return "codex_trust_not_listed_note";
    case FailureKind::writeFailed:
    case FailureKind::notConfirmed: return "codex_trust_unconfirmed_note";
    case FailureKind::refused: return "codex_trust_refused_note";
    }
    return std::nullopt;
}

std::optional<std::string> CodexHookTrustModel::stateLineKey() const {
    switch (state().kind) {
    case Kind::needsTrust: return "codex_trust_state_waiting";
    case Kind::changed: return "codex_trust_state_changed";
    case Kind::featureOff: return "codex_trust_state_feature_off";
    case Kind::turnedOffInCodex: return "codex_trust_state_turned_off";
    case Kind::trusted: return currentPhase.kind == Phase::Kind::granted ? "codex_trust_done" : "codex_trust_state_connected";
    case Kind::unknown:
    case Kind::notInstalled: break;
    }
    return std::nullopt;
}

bool CodexHookTrustModel::showsTerminalCaption() const {
    const std::optional<CodexTrustPresentation> shown = presentation();
    // A failed prompt shows the caption even when the desktop app is installed.
    if (shown && shown->kind == CodexTrustPresentation::Kind::prompt && shown->failed) return true;
    const CodexHookTrustState now = state();
    // Without the desktop app the hooks can only be trusted from Codex's command line.
    if (now.waitsForTrust()) return !current.appInstalled;
    return now.kind == Kind::unknown;
}

QString CodexHookTrustModel::presentationKind() const {
    const std::optional<CodexTrustPresentation> shown = presentation();
    if (!shown) return {};
    switch (shown->kind) {
    case CodexTrustPresentation::Kind::prompt: return QStringLiteral("prompt");
    case CodexTrustPresentation::Kind::asking: return QStringLiteral("asking");
    case CodexTrustPresentation::Kind::declined: return QStringLiteral("declined");
    case CodexTrustPresentation::Kind::granted: return QStringLiteral("granted");
    }
    return {};
}

bool CodexHookTrustModel::promptFailed() const {
    const std::optional<CodexTrustPresentation> shown = presentation();
    return shown && shown->failed;
}

QString CodexHookTrustModel::failureNoteText() const {
    const std::optional<std::string> key = failureNoteKey();
    return key ? QString::fromStdString(text(*key)) : QString();
}

QString CodexHookTrustModel::stateLineText() const {
    const std::optional<std::string> key = stateLineKey();
    return key ? QString::fromStdString(text(*key)) : QString();
}

// The first call reads whether or not the watch could start. Later calls read only if a stopped
// watch was started again, since changes may have gone unseen in between.
void CodexHookTrustModel::arm() {
    if (!armed) {
        armed = true;
        armWatch();
        refresh();
    } else if (armWatch()) {
        refresh();
    }
}

// True means that a new watch has just started; false covers both one already running and one that
// could not start.
bool CodexHookTrustModel::armWatch() {
    if (watcher && watcher->isWatching()) return false;
    const QPointer<CodexHookTrustModel> weak(this);
    WorkQueue* main = services.main;
    // Replacing the watcher cancels the one that stopped watching.
    watcher = std::make_unique<CodexHomeWatcher>(
        services.codexHome(),
        [weak, main] {
            // The model is touched only on the main queue, where the weak pointer is tested, as it
            // may have been destroyed before the posted job runs.
            main->post([weak] {
                if (weak) weak->refresh();
            });
        },
        services.makeEntryWatcher());
    return watcher->isWatching();
}

// Raising readGeneration discards reads and hook listings still under way. latestRead stays as it
// is, so callers waiting on a read are still released.
void CodexHookTrustModel::disarm() {
    armed = false;
    if (watcher) watcher->cancel();
    watcher.reset();
    ++readGeneration;
}

void CodexHookTrustModel::refresh() {
    // The two counters answer different questions: may this result be applied, and is this the
    // last read started? After two refreshes from zero, read 1 is ignored and read 2 applied. If
    // disarm() comes in between, generation becomes 3, so read 2 is not applied but still releases
    // the waiters.
    const std::int64_t generation = ++readGeneration;
    const std::uint64_t readNumber = ++latestRead;
    const std::string home = services.codexHome();
    const QPointer<CodexHookTrustModel> weak(this);
    WorkQueue* main = services.main;
    services.runInBackground([weak, main, home, generation, readNumber, read = services.readDetection] {
        CodexHookTrustDetection detection = read(home);
        main->post([weak, generation, readNumber, detection = std::move(detection)]() mutable {
            if (weak) weak->applyRead(generation, readNumber, std::move(detection));
        });
    });
}

void CodexHookTrustModel::applyRead(std::int64_t generation, std::uint64_t readNumber, CodexHookTrustDetection read) {
    if (generation == readGeneration) {
        setDetection(read);
        // This has to follow setDetection, because the reply is accepted only while current equals
        // the basis it was asked for.
        crossCheck(std::move(read));
    }
    if (readNumber != latestRead) return;
    std::vector<std::function<void()>> waiting;
    // The list is emptied first, so a callback that calls refreshAndWait joins the next round
    // instead of changing the vector being walked.
    waiting.swap(readWaiters);
    for (const auto& done : waiting) done();
}

// A newer refresh takes over the wait: done runs after the latest read has come back, not
// necessarily the one started here.
void CodexHookTrustModel::refreshAndWait(std::function<void()> done) {
    readWaiters.push_back(std::move(done));
    refresh();
}

// Traffic proof holds only for the detection it was taken against: an equal reading keeps it, a
// different one drops it. Both changes share one signal, and settling runs even when nothing
// changed.
void CodexHookTrustModel::setDetection(CodexHookTrustDetection detection) {
    bool notify = false;
    if (trafficProofBasis && *trafficProofBasis != detection) {
        trafficProofBasis.reset();
        notify = true;
    }
    if (current != detection) {
        current = std::move(detection);
        notify = true;
    }
    if (notify) Q_EMIT changed();
    settleAfterStateChange();
}

// Trust makes an old decline or failure pointless, and a granted phase cannot outlast the trust it
// reports. A running request is left alone, so that finish() can close it.
void CodexHookTrustModel::settleAfterStateChange() {
    if (state().kind == Kind::trusted) {
        if (isDeclined) setDeclined(false);
        if (currentPhase.kind == Phase::Kind::failed) setPhase(Phase::idle());
    } else if (currentPhase.kind == Phase::Kind::granted) {
        setPhase(Phase::idle());
    }
}

void CodexHookTrustModel::crossCheck(CodexHookTrustDetection basis) {
    const std::shared_ptr<CodexTrustRPC> connected = client.lock();
    if (!connected) return;
    const Kind kind = basis.state.kind;
    // These states are left as the files gave them, without asking Codex for its list.
    if (kind == Kind::unknown || kind == Kind::notInstalled || kind == Kind::featureOff) return;
    const std::int64_t generation = readGeneration;
    const QPointer<CodexHookTrustModel> weak(this);
    CodexHookTrustGrant::request(connected, "hooks/list", CodexHookTrustGrant::listParams(), *services.main,
                                 [weak, generation, basis = std::move(basis)](CodexRequestResult result) {
                                     // The reply may arrive after a new read, a disarm or another
                                     // change of state; merging it then would bring back an
                                     // outdated basis.
                                     if (!weak || weak->readGeneration != generation || weak->current != basis) return;
                                     const auto* reply = std::get_if<AnyCodableLike>(&result);
                                     // A failed listing leaves the files' word standing.
                                     if (!reply) return;
                                     CodexHookTrustDetection refined =
                                         CodexHookTrustDetector::refine(basis, CodexHookTrustDetector::listedHooks(*reply));
                                     if (refined != basis) weak->setDetection(std::move(refined));
                                 });
}

void CodexHookTrustModel::clientDidConnect(const std::shared_ptr<CodexTrustRPC>& connected) {
    client = connected;
    if (currentPhase.kind == Phase::Kind::failed && currentPhase.failure.kind == FailureKind::noClient) setPhase(Phase::idle());
    // A refresh ends in its own cross-check, so the direct one is needed only when no new watch
    // was started.
    if (armed && armWatch()) {
        refresh();
    } else {
        crossCheck(current);
    }
}

void CodexHookTrustModel::clearClient() { client.reset(); }

void CodexHookTrustModel::noteHookTraffic(const std::string& eventName) {
    if (trafficProofBasis) return;
    const CodexHookTrustDetection& detection = current;
    // While trust is pending, the event must match a hook whose key is pending, since a hook
    // trusted earlier would run anyway and prove nothing. One match is enough. In the unknown
    // state any event counts, and in the remaining states none does.
    if (detection.state.waitsForTrust()) {
        std::optional<std::string> label;
        const auto& labels = CodexHookTrustDetector::eventLabels();
        if (const auto found = labels.find(eventName); found != labels.end()) label = found->second;
        else label = CodexHookTrustDetector::eventLabel(eventName);
        if (!label) return;
        const bool pending = std::any_of(detection.positions.begin(), detection.positions.end(), [&](const CodexHookPosition& position) {
            return position.eventLabel == *label &&
                   std::find(detection.pendingKeys.begin(), detection.pendingKeys.end(), position.key) != detection.pendingKeys.end();
        });
        if (!pending) return;
    } else if (detection.state.kind != Kind::unknown) {
        return;
    }
    trafficProofBasis = detection;
    Q_EMIT changed();
    settleAfterStateChange();
}

// True means only that a request was started; the result comes through finish(). A second call
// during a request is refused.
bool CodexHookTrustModel::allow() {
    if (currentPhase.kind == Phase::Kind::asking || !state().waitsForTrust()) return false;
    // The phase is set before the request starts, so an outcome delivered at once is not
    // overwritten by asking.
    setPhase(Phase::asking());
    setDeclined(false);
    const QPointer<CodexHookTrustModel> weak(this);
    CodexHookTrustGrant::run(client.lock(), current, *services.main, [weak](CodexHookTrustGrantOutcome outcome) {
        if (weak) weak->finish(outcome);
    });
    return true;
}

void CodexHookTrustModel::finish(const CodexHookTrustGrantOutcome& outcome) {
    switch (outcome.kind) {
    case CodexHookTrustGrantOutcome::Kind::granted: {
        std::vector<std::string> shortKeys;
        for (const std::string& key : outcome.keys) shortKeys.push_back(shortKey(key));
        services.log("codex hook trust granted for " + std::to_string(outcome.keys.size()) + " hooks: " + Text::join(shortKeys, ", "));
        markTrustedByCodex();
        return;
    }
    case CodexHookTrustGrantOutcome::Kind::alreadyTrusted:
        services.log("codex hook trust: codex already trusts every Skerrow hook; nothing written");
        markTrustedByCodex();
        return;
    case CodexHookTrustGrantOutcome::Kind::failed: break;
    }
    services.log("codex hook trust not granted: " + failureDetail(outcome.failure));
    // failureNoteKey() reads the current phase, so the failure must be stored before the
    // announcement is looked up.
    setPhase(Phase::failed(outcome.failure));
    if (const std::optional<std::string> key = failureNoteKey()) services.announce(text(*key));
}

// Works on a copy, so setDetection can see the difference, signal it and drop any traffic proof.
// The settling that follows finds a trusted state, which keeps the granted phase and lifts a
// stored decline.
void CodexHookTrustModel::markTrustedByCodex() {
    CodexHookTrustDetection trusted = current;
    trusted.pendingKeys.clear();
    trusted.state = CodexHookTrustState::trusted();
    trusted.verifiedByCodex = true;
    setPhase(Phase::granted());
    setDetection(std::move(trusted));
    services.announce(text("codex_trust_done"));
}

// A running request cannot be declined. Otherwise the decline is stored and an earlier failure is
// cleared, so reopening shows a plain prompt.
void CodexHookTrustModel::notNow() {
    if (currentPhase.kind == Phase::Kind::asking) return;
    setDeclined(true);
    if (currentPhase.kind == Phase::Kind::failed) setPhase(Phase::idle());
}

void CodexHookTrustModel::reopen() {
    if (currentPhase.kind == Phase::Kind::asking) return;
    setDeclined(false);
}

void CodexHookTrustModel::setPhase(Phase phase) {
    if (currentPhase == phase) return;
    currentPhase = std::move(phase);
    Q_EMIT changed();
}

void CodexHookTrustModel::setDeclined(bool declined) {
    // The key holds true while the user has declined; lifting the decline removes it.
    if (declined) services.defaults->set(true, declinedKey);
    else services.defaults->removeObject(declinedKey);
    // The setting is written even when the flag already matches; only a real change is signalled.
    if (isDeclined == declined) return;
    isDeclined = declined;
    Q_EMIT changed();
}

// The standard services call this during a background read, so it must not touch the model's
// state.
bool CodexHookTrustModel::chatGPTAppInstalled() { return false; }

} // namespace torvel
