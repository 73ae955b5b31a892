/*
 * Hands one key to whoever asks, queueing callers until it is there. The first request starts a
 * read on a pool thread and a timer beside it; both end in land on the main thread, where the
 * first to arrive sets the key and empties the queue. No lock guards the members, so withSecret
 * must be called on the main thread too.
 */
#include "Torvel/AppIntents/IntentKeyHolder.h"

#include "Torvel/AppIntents/SecretServiceKeyVault.h"
#include "TorvelCore/Intents/IntentIdentity.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/SecureRandom.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

namespace torvel {

IntentKeyHolder::IntentKeyHolder(MakeVault makeVault, double timeLimitSeconds, QObject* parent)
    : QObject(parent), makeVault(std::move(makeVault)), timeLimit(timeLimitSeconds) {}

IntentKeyHolder& IntentKeyHolder::shared() {
    static IntentKeyHolder* const holder =
        new IntentKeyHolder([] { return std::make_unique<SecretServiceKeyVault>(); });
    return *holder;
}

void IntentKeyHolder::withSecret(std::function<void(const Bytes& secret)> ready) {
    if (secret) {
        ready(*secret);
        return;
    }
    waiting.push_back(std::move(ready));
    if (reading) return;
    reading = true;
    const std::uint64_t read = ++readGeneration;
    QPointer<IntentKeyHolder> self(this);
    QThreadPool::globalInstance()->start([self, read, vault = std::shared_ptr<IntentKeyVault>(makeVault())] {
        const std::shared_ptr<UserDefaults> defaults = SettingsStore::defaults();
        const IntentIdentity::Secret found =
            IntentIdentity::secret(*vault, *defaults, [](std::size_t count) { return SecureRandom::bytes(count); });
        QCoreApplication* application = QCoreApplication::instance();
        if (!application) return;
        // Posted to the application's thread, because `self` may be tested and used only there. If
        // the holder was destroyed during the read, the result is dropped.
        QMetaObject::invokeMethod(
            application,
            [self, read, found] {
                if (self) self->land(found.key, found.kept, read);
            },
            Qt::QueuedConnection);
    });
    QTimer::singleShot(static_cast<int>(timeLimit * 1000), this, [this, read] {
        land(SecureRandom::bytes(IntentIdentity::keyLength), false, read);
    });
}

void IntentKeyHolder::land(Bytes key, bool kept, std::uint64_t read) {
    // The first of the read and its time limit settles the key for the run.
    if (secret || read != readGeneration) return;
    reading = false;
    if (!kept) {
        Log("AppIntents").info("🔑 no Secret Service keeps the intents key: ids last for this run");
    }
    // Set before the callbacks run, so one that calls withSecret again is answered at once. The
    // queue is moved out first, so nothing can change it during the loop.
    secret = std::move(key);
    std::vector<std::function<void(const Bytes&)>> ready = std::move(waiting);
    waiting.clear();
    for (const auto& callback : ready) callback(*secret);
}

} // namespace torvel
