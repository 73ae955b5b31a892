#pragma once

#include "TorvelCore/AccountUsage/Bridge/UsageBridgeConsent.h"
#include "TorvelCore/Installer/InstallerHost.h"
#include "TorvelCore/Installer/StatusLineInstallFailure.h"
#include "TorvelCore/Support/SerialQueue.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The one queue for every edit and check of the usage bridge in Claude Code's settings files:
// the offer, onboarding, the Usage page's switch, the usage header and the launch chaining. Each
// is a read-modify-write of the same `settings.json`; run side by side, one would lose the
// other's edit and leave the entry and "usageBridgeEnabled" apart. Work runs in submission order
// off the main thread; each result goes back to its context's thread while the context lives.
class UsageBridgeConsentQueue {
public:
    // Where the bridge's edits go: the installer's host and the live Claude folders of the moment.
    struct Installer {
        std::function<InstallerHost()> host;
        std::function<std::vector<std::string>()> liveDirs;
    };

    // A consent's answer and what the folders hold after it.
    struct Outcome {
        std::optional<UsageBridgeConsent::Failure> failure;
        bool enabled = false;         // "usageBridgeEnabled" after the consent
        bool addsStatusLine = false;  // some live folder has no status line of the user's own
        bool operator==(const Outcome&) const = default;
    };

    explicit UsageBridgeConsentQueue(Installer installer);

    // Over this user's home, settings and Claude folders.
    static UsageBridgeConsentQueue& shared();

    void consent(bool on, QObject* context, std::function<void(Outcome)> done);
    void chainNewStatusLineDirs(QObject* context, std::function<void(std::vector<StatusLineInstallFailure>)> done);
    // The live folders whose Claude Code shows no status line of the user's own.
    void dirsWithoutStatusLine(QObject* context, std::function<void(std::vector<std::string>)> done);

    // Any other work on the bridge's files, in the same order.
    template <typename Result>
    void submit(QObject* context, std::function<Result()> work, std::function<void(Result)> done) {
        QPointer<QObject> guard(context);
        queue.async([guard, work = std::move(work), done = std::move(done)]() mutable {
            auto result = std::make_shared<Result>(work());
            if (!guard) return;
            QMetaObject::invokeMethod(
                guard.data(), [guard, result, done = std::move(done)] { if (guard) done(std::move(*result)); },
                Qt::QueuedConnection);
        });
    }

    // Blocks until the work submitted so far has run (its results may still be on their way).
    void waitUntilIdle();

private:
    Installer installer;
    SerialQueue queue{"usage-bridge-consent"};
};

} // namespace torvel
