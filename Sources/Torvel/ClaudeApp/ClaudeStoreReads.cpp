/*
 * Decides on each pass whether the desktop app's store needs a read, runs that read on a pool
 * thread and lands its report back on the main thread. A pass settles who wants the store and
 * compares log times, the dispatch hands the work out with a cancel flag and a generation number,
 * and the landing spreads the report over the Cowork cards and the chat cards. The pointer to the
 * cancel flag doubles as the in-flight mark, so a pass that finds it set starts nothing. The
 * settings are asked again at landing, because they may have changed while the read ran.
 */
#include "Torvel/ClaudeApp/ClaudeStoreReads.h"

#include "Torvel/ClaudeApp/ClaudechatCards.h"
#include "Torvel/ClaudeApp/CoworkCards.h"
#include "Torvel/Store/StoreOperation.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

namespace torvel {

ClaudeStoreReads::ClaudeStoreReads(ClaudeStoreReadsHost& host, ClaudechatCards& chats, CoworkCards& cowork,
                                   QObject* parent)
    : QObject(parent), host(host), chats(chats), cowork(cowork) {}

ClaudeStoreReads::~ClaudeStoreReads() { cancel(); }

void ClaudeStoreReads::integrateClaudechatPresence() {
    StoreOperation operation(host.cards());
    const bool chatsOn = host.chatsEnabled();
    const bool cloudWanted = host.coworkEnabled() && host.claudeDesktopRunning();
    const TimePoint now = host.now();
    ClaudeStoreReadConsumers wanted;
    if (chatsOn) {
        chats.withdrawAgedClaudechatCards(now);
        wanted = cloudWanted ? ClaudeStoreReadConsumers::chats() | ClaudeStoreReadConsumers::coworkCloud()
                             : ClaudeStoreReadConsumers::chats();
    } else {
        chats.resolveEveryClaudechatStoreAsk();
        chats.retireClaudechatCards({}, now);
        chats.noteClaudechatKnownNotShown(std::map<std::string, PromptKind>());
        // The record is left present but empty, so the next consumer to be wanted is missing from
        // it and forces a read.
        if (!cloudWanted) {
            noteClaudeStoreCacheReading(ReactQueryCacheReading::absent());
            claudeStoreReadConsumers = ClaudeStoreReadConsumers{};
            return;
        }
        wanted = ClaudeStoreReadConsumers::coworkCloud();
    }
    if (claudechatReadTask) {
        // A consumer no longer wanted drops out of the record, so wanting it again forces a read.
        if (claudeStoreReadConsumers) claudeStoreReadConsumers = claudeStoreReadConsumers->intersection(wanted);
        // The new log time is not recorded here, so a change during the read is still a difference
        // for the first pass after it lands.
        return;
    }
    // distantPast stands for no real log time and differs from an absent one, so the comparison
    // below lets the read through. With a record of 1 (chats) and 3 wanted, 1 & 3 is 1, not 3, and
    // a read is forced; a record of 3 already covers a wanted 1.
    if (claudeStoreReadConsumers && !claudeStoreReadConsumers->contains(wanted)) lastClaudechatLogMtime = distantPast();
    claudeStoreReadConsumers = wanted;
    const std::optional<TimePoint> newest = host.newestLogMtime();
    if (newest == lastClaudechatLogMtime) return;
    // Noted before the read starts: a log written while it runs has a later time and brings
    // another read.
    lastClaudechatLogMtime = newest;
    dispatchClaudechatRead(wanted);
}

void ClaudeStoreReads::dispatchClaudechatRead(ClaudeStoreReadConsumers consumers) {
    const std::uint64_t generation = ++claudechatReadGeneration;
    const TimePoint readStartedAt = host.now();
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    claudechatReadTask = cancelled;
    const bool includeChats = consumers.contains(ClaudeStoreReadConsumers::chats());
    const bool includeCloud = consumers.contains(ClaudeStoreReadConsumers::coworkCloud());
    QPointer<ClaudeStoreReads> self(this);
    // Reader and source are fetched here on the main thread and held by the task, so the pool
    // thread never touches the host.
    QThreadPool::globalInstance()->start([self, reader = host.claudechatReader(), source = host.coworkCloudTaskSource(),
                                          cancelled, generation, readStartedAt, includeChats, includeCloud] {
        ClaudechatReadReport report = reader->readRecentReport(readStartedAt, readWindow, includeChats);
        std::optional<CoworkCloudReading> cloud;
        if (includeCloud) cloud = source->reading(report.cacheReading);
        // Saves posting a dropped read. The flag is tested again on the main thread, since a
        // cancel can come while the call waits in the queue.
        if (cancelled->load()) return;
        // The pointer is only tested on the main thread, inside the queued call.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, cancelled, generation, readStartedAt, includeChats, report = std::move(report),
             cloud = std::move(cloud)] {
                if (!self) return;
                // Only the newest read clears the handle: an older one finds a later dispatch in it.
                if (self->claudechatReadGeneration == generation) self->claudechatReadTask.reset();
                if (cancelled->load()) return;
                self->land(report, cloud, includeChats, readStartedAt);
            },
            Qt::QueuedConnection);
    });
}

void ClaudeStoreReads::land(const ClaudechatReadReport& report, const std::optional<CoworkCloudReading>& cloudReading,
                            bool includedChats, TimePoint readStartedAt) {
    claudeStoreReadIntegrating = true;
    noteClaudeStoreCacheReading(report.cacheReading);
    const TimePoint now = host.now();
    // Cloud tasks go before chats: applyClaudechatReadReport skips a chat that has a Cowork card,
    // so it has to see the cards as this read's tasks leave them.
    if (cloudReading && host.coworkEnabled() && host.claudeDesktopRunning()) {
        cowork.noteCoworkCloudSummary(*cloudReading);
        if (const CoworkCloudTaskList* list = cloudReading->taskList()) {
            cowork.coworkCloudTasks = list->tasks;
            cowork.integrateCoworkCloudTasks(now);
        }
    }
    if (host.chatsEnabled()) {
        // A cloud-only read knows nothing of chats switched on meanwhile. The consumer record
        // still lacks them, so the next pass forces a read that includes them.
        if (includedChats) chats.applyClaudechatReadReport(report, now, readStartedAt);
    } else {
        chats.resolveEveryClaudechatStoreAsk();
        chats.retireClaudechatCards({}, now);
        chats.noteClaudechatKnownNotShown(std::map<std::string, PromptKind>());
    }
    // The read may have moved cards: their saved form and the visibility census follow it.
    if (report.conversations || cloudReading) host.scheduleSave();
    // Lowered before the migration is asked to settle, so that call finds the landing finished.
    claudeStoreReadIntegrating = false;
    host.settlePanelOrganizationMigrationIfReady();
}

void ClaudeStoreReads::noteClaudeStoreCacheReading(const ReactQueryCacheReading& reading) {
    // An unreadable cache says nothing either way.
    if (reading.is<ReactQueryCacheReading::Unreadable>()) return;
    const bool signedOut = reading.is<ReactQueryCacheReading::SignedOut>();
    if (signedOut == claudeStoreSignedOut) return;
    claudeStoreSignedOut = signedOut;
    host.scheduleSave();
    host.refreshClaudeBlindNotice();
}

// Does not stop the pool task; it raises the flag the task tests before applying anything. Letting
// go of the pointer frees a later pass to dispatch without waiting for the old task.
void ClaudeStoreReads::cancel() {
    if (claudechatReadTask) claudechatReadTask->store(true);
    claudechatReadTask.reset();
}

} // namespace torvel
