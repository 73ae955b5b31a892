#pragma once

#include "Torvel/Codex/CodexTrustPresentation.h"
#include "TorvelCore/CodexTrust/CodexHomeWatcher.h"
#include "TorvelCore/CodexTrust/CodexHookTrustDetection.h"
#include "TorvelCore/CodexTrust/CodexHookTrustFailure.h"
#include "TorvelCore/CodexTrust/CodexHookTrustGrantOutcome.h"
#include "TorvelCore/CodexTrust/CodexTrustRPC.h"
#include "TorvelCore/Settings/UserDefaults.h"
#include "TorvelCore/Support/FileWatch/FolderEntryWatcher.h"
#include "TorvelCore/Support/WorkQueue.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The one place that knows how far Codex trusts the app's hooks and leads the user through
// granting it: the detection read from the Codex home (re-read when hooks.json or config.toml
// change), Codex's own listing while an app-server client is connected, hook traffic as proof,
// and the grant behind Allow. Main thread only; every read, cross-check and grant that finishes
// after a newer read or a `disarm()` changes nothing.
class CodexHookTrustModel : public QObject {
    Q_OBJECT
    // "", "prompt", "asking", "declined" or "granted".
    Q_PROPERTY(QString presentationKind READ presentationKind NOTIFY changed)
    Q_PROPERTY(bool promptFailed READ promptFailed NOTIFY changed)
    Q_PROPERTY(QString failureNoteText READ failureNoteText NOTIFY changed)
    Q_PROPERTY(QString stateLineText READ stateLineText NOTIFY changed)
    Q_PROPERTY(bool showsTerminalCaption READ showsTerminalCaption NOTIFY changed)

public:
    struct Phase {
        enum class Kind { idle, asking, granted, failed };
        Kind kind = Kind::idle;
        CodexHookTrustFailure failure;  // `failed` only

        static Phase idle() { return {}; }
        static Phase asking() { return {Kind::asking, {}}; }
        static Phase granted() { return {Kind::granted, {}}; }
        static Phase failed(CodexHookTrustFailure failure) { return {Kind::failed, std::move(failure)}; }

        bool operator==(const Phase&) const = default;
    };

    struct Services {
        std::shared_ptr<UserDefaults> defaults;
        std::function<std::string()> codexHome;
        // Any thread.
        std::function<CodexHookTrustDetection(const std::string& codexHome)> readDetection;
        // Runs a read off the main thread.
        std::function<void(std::function<void()> job)> runInBackground;
        // Where replies, reads and watch events come back to: the main thread's queue.
        WorkQueue* main = nullptr;
        std::function<void(const std::string& text)> announce;
        std::function<std::string(std::string_view key)> localized;
        // The watch under the Codex home; inotify unless a test puts another.
        std::function<std::unique_ptr<FolderEntryWatcher>()> makeEntryWatcher;
        // Written with the home folder shown as "~".
        std::function<void(const std::string& line)> log;

        static Services standard();
    };

    static constexpr std::string_view declinedKey = "codex_hook_trust_declined";

    static CodexHookTrustModel& shared();

    explicit CodexHookTrustModel(Services services, QObject* parent = nullptr);
    ~CodexHookTrustModel() override;

    const CodexHookTrustDetection& detection() const { return current; }
    const Phase& phase() const { return currentPhase; }
    bool declined() const { return isDeclined; }

    // `trusted` while hook traffic proves it, else the detection's.
    CodexHookTrustState state() const;
    std::optional<CodexTrustPresentation> presentation() const;
    std::optional<std::string> failureNoteKey() const;
    std::optional<std::string> stateLineKey() const;
    bool showsTerminalCaption() const;

    QString presentationKind() const;
    bool promptFailed() const;
    QString failureNoteText() const;
    QString stateLineText() const;

    void arm();
    void disarm();
    void refresh();
    // `refresh()`, then `done` once the newest read has been applied or dropped.
    void refreshAndWait(std::function<void()> done);
    void clientDidConnect(const std::shared_ptr<CodexTrustRPC>& client);
    // The Codex integration stopped its client.
    void clearClient();
    // False when no grant was started.
    Q_INVOKABLE bool allow();
    Q_INVOKABLE void notNow();
    Q_INVOKABLE void reopen();
    // The event name of a local Codex hook; cheap, never fails.
    void noteHookTraffic(const std::string& eventName);

    // The Codex desktop app: there is none on Linux.
    static bool chatGPTAppInstalled();

Q_SIGNALS:
    void changed();

private:
    bool armWatch();
    void applyRead(std::int64_t generation, std::uint64_t readNumber, CodexHookTrustDetection read);
    void setDetection(CodexHookTrustDetection detection);
    void crossCheck(CodexHookTrustDetection basis);
    void settleAfterStateChange();
    void finish(const CodexHookTrustGrantOutcome& outcome);
    void markTrustedByCodex();
    void setPhase(Phase phase);
    void setDeclined(bool declined);
    std::string text(std::string_view key) const;

    Services services;
    CodexHookTrustDetection current;
    Phase currentPhase;
    bool isDeclined = false;
    std::optional<CodexHookTrustDetection> trafficProofBasis;
    std::weak_ptr<CodexTrustRPC> client;
    std::unique_ptr<CodexHomeWatcher> watcher;
    bool armed = false;
    std::int64_t readGeneration = 0;
    // The newest read started, and who waits for it to end.
    std::uint64_t latestRead = 0;
    std::vector<std::function<void()>> readWaiters;
};

} // namespace torvel
