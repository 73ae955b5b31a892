/*
 * Finds a card's account in three hops: the main thread checks the card and copies what the read
 * needs, a pool thread reads the identity file, and a queued call brings the result back to the
 * main thread. The set of probes in flight is touched only at the two main-thread ends, so it
 * needs no lock.
 */
#include "Torvel/Usage/CardAccountProbe.h"

#include "Torvel/Usage/CardAccountProbeHost.h"
#include "TorvelCore/AccountUsage/Accounts/SessionAccountResolver.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

namespace torvel {

namespace {

// The reader used when probeRead is unset. A store with no identity path counts as absent.
SessionAccountRead readIdentity(const std::string& store, const std::string& homeDir) {
    const std::optional<std::string> path = SessionAccountResolver::identityFilePath(store, homeDir);
    if (!path) return SessionAccountRead::of(SessionAccountRead::Kind::absent);
    return CardAccountProbe::accountIdentityFileCache().read(*path);
}

} // namespace

AccountIdentityFileCache& CardAccountProbe::accountIdentityFileCache() {
    // Never freed, so a pool thread still reading during exit cannot find it destroyed.
    static AccountIdentityFileCache* const cache = new AccountIdentityFileCache();
    return *cache;
}

void CardAccountProbe::maybeResolveAccount(const std::string& forSession) {
    const auto found = host.cards().find(forSession);
    if (found == host.cards().end()) return;
    const SessionSnapshot& card = found->second;
    if (!card.claudeStore || card.remoteHostId) return;
    if (SessionSnapshot::normalizedSupportedSource(card.source) != "claude") return;
    // Kept after the other checks: only the landing takes the id out again, so a return past this
    // point would block the card's later probes.
    if (!probesInFlight.insert(forSession).second) return;

    // Copies, because the card may change or go while the read runs.
    const std::string store = *card.claudeStore;
    const std::string homeDir = host.homeDir();
    ProbeRead read = probeRead ? probeRead : readIdentity;
    std::weak_ptr<const bool> living = alive;
    QThreadPool::globalInstance()->start([this, living, sessionId = forSession, store, homeDir,
                                          read = std::move(read)] {
        SessionAccountRead result = read(store, homeDir);
        // Checked on the main thread, where the probe ends.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, living, sessionId, store, result = std::move(result)] {
                // Until this test passes, the captured pointer may dangle and must not be used.
                if (!living.expired()) landAccountProbe(sessionId, store, result);
            },
            Qt::QueuedConnection);
    });
}

void CardAccountProbe::landAccountProbe(const std::string& sessionId, const std::string& store,
                                        const SessionAccountRead& read) {
    // Comes before every return, so a dropped read still lets the card be probed again.
    probesInFlight.erase(sessionId);
    const auto found = host.cards().find(sessionId);
    // The read belongs to a folder the card has left, or to a card that is gone.
    if (found == host.cards().end() || found->second.claudeStore != store) return;
    std::optional<SessionAccountObservation> first = found->second.accountFirst;
    std::optional<SessionAccountObservation> latest = found->second.accountLatest;
    bool signedOut = found->second.accountSignedOut;
    SessionAccountResolver::apply(read, store, host.now(), first, latest, signedOut);
    // A read that leaves all three values as they were causes no write and no save. The comparison
    // must precede the moves below.
    if (first == found->second.accountFirst && latest == found->second.accountLatest &&
        signedOut == found->second.accountSignedOut) {
        return;
    }
    host.writeCardAccount(sessionId, std::move(first), std::move(latest), signedOut);
    host.scheduleSave();
}

} // namespace torvel
