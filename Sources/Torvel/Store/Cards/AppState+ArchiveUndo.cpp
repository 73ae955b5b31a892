#include "Torvel/Store/AppState.h"

#include "Torvel/Store/Completion/JustDoneCards.h"
#include "Torvel/L10n/TextLookup.h"
#include "Torvel/Liveness/ArchiveUndoVoice.h"
#include "Torvel/Organization/PanelArrangement.h"

namespace torvel {

ArchiveUndoStack::World AppStateArchiveUndo::archiveUndoWorld() const {
    return {store().sessionStore, [this](const ArrangeReceipt& receipt) { return store().arrangementValue->arrangeApplies(receipt); }};
}

bool AppStateArchiveUndo::archiveUndoHolds(const ArchiveUndoReceipt& receipt) const {
    return ArchiveUndoStack::holds(receipt, archiveUndoWorld());
}

// What an undo would act on now: the candidate while it holds.
std::optional<ArchiveUndoReceipt> AppStateArchiveUndo::archiveUndoReceipt() const {
    return archiveUndoValue.receipt(archiveUndoWorld());
}

std::optional<ArchiveUndoOffer> AppStateArchiveUndo::archiveUndoOffer() const {
    const std::optional<ArchiveUndoReceipt> receipt = archiveUndoReceipt();
    if (const ArchiveUndoOffer* offer = receipt ? std::get_if<ArchiveUndoOffer>(&*receipt) : nullptr) return *offer;
    return std::nullopt;
}

// The notice's words for the whole list (every kind) or a single card (a card's archive only).
std::optional<ArchiveUndoWords> AppStateArchiveUndo::archiveUndoWords(bool onListSurface) const {
    return archiveUndoValue.words(onListSurface, archiveUndoWorld());
}

void AppStateArchiveUndo::announceArchiveUndo(const ArchiveUndoWords& words) {
    const QString text = QString::fromStdString(words.announcement(sharedTextLookup()));
    ArchiveUndoVoice::post(text);
    Q_EMIT store().archiveUndoAnnounced(text);
}

// Pushes and announces a single card's archive while it stands; a repeat of the newest adds nothing.
void AppStateArchiveUndo::offerArchiveUndo(const std::optional<ArchiveUndoOffer>& offer) {
    if (!offer || !archiveUndoValue.offer(*offer, store().sessionStore)) return;
    Q_EMIT store().archiveUndoStackChanged();
    announceArchiveUndo(ArchiveUndoWords{});
}

void AppStateArchiveUndo::offerArchiveUndo(const ArchiveUndoBatch& batch, bool announceNow) {
    const int live = static_cast<int>(batch.liveIds(store().sessionStore).size());
    if (!archiveUndoValue.offer(batch, announceNow, store().sessionStore)) return;
    Q_EMIT store().archiveUndoStackChanged();
    if (announceNow) announceArchiveUndo(ArchiveUndoWords{ArchiveUndoWords::Batch{live, batch.kind}});
}

void AppStateArchiveUndo::pushArchiveUndo(ArchiveUndoReceipt receipt, std::optional<ArchiveUndoStack::Entries> onto) {
    archiveUndoValue.push(std::move(receipt), std::move(onto));
    Q_EMIT store().archiveUndoStackChanged();
}

void AppStateArchiveUndo::writeArchiveUndo(ArchiveUndoStack::Entries list) {
    if (archiveUndoValue.write(std::move(list))) Q_EMIT store().archiveUndoStackChanged();
}

void AppStateArchiveUndo::writeArchiveUndoStackStill(ArchiveUndoStack::Entries list) { writeArchiveUndo(std::move(list)); }

// Drops the top entries that stopped holding, stores the list and speaks an owed
// announcement the list can take now; true when it spoke.
bool AppStateArchiveUndo::settleArchiveUndoStack(ArchiveUndoStack::Entries list) {
    writeArchiveUndoStackStill(ArchiveUndoStack::settled(std::move(list), archiveUndoWorld()));
    return spendOwedArchiveUndoAnnouncement();
}

bool AppStateArchiveUndo::spendOwedArchiveUndoAnnouncement() {
    if (!archiveUndoValue.spendOwed(store().surfaceValue.kind() == IslandSurface::Kind::sessionList)) return false;
    const std::optional<ArchiveUndoWords> words = archiveUndoWords(true);
    if (!words) return false;
    announceArchiveUndo(*words);
    return true;
}

// The candidate is tested again after the cards or the organisation changed.
void AppStateArchiveUndo::recheckArchiveUndo() {
    const ArchiveUndoStack::Entries& entries = archiveUndoValue.entries();
    if (entries.empty() || ArchiveUndoStack::holds(entries.back().receipt, archiveUndoWorld())) return;
    settleArchiveUndoStack(entries);
}

// The session list went: single cards' archives and arrangements of archived cards go with it.
void AppStateArchiveUndo::archiveUndoListClosed() {
    ArchiveUndoStack::Entries kept = ArchiveUndoStack::listClosed(archiveUndoValue.entries(), store().sessionStore);
    if (kept.size() < archiveUndoValue.entries().size()) settleArchiveUndoStack(std::move(kept));
}

// Undoes the newest entry when it holds, whatever it undoes; then tells what can be undone next.
void AppState::undoLastArchive() {
    ObservationBatch observing(*this);
    const std::optional<ArchiveUndoReceipt> receipt = archiveUndoReceipt();
    if (!receipt) {
        if (archiveUndoCandidate()) settleArchiveUndoStack(archiveUndoValue.entries());
        return;
    }
    // Taken before anything changes: restoring one card must not decide which others come back.
    const auto* batch = std::get_if<ArchiveUndoBatch>(&*receipt);
    const std::vector<std::string> liveIds = batch ? batch->liveIds(sessionStore) : std::vector<std::string>{};
    ArchiveUndoStack::Entries list = archiveUndoValue.takeEntries();
    list.pop_back();
    Q_EMIT archiveUndoStackChanged();

    const auto restore = [&](const std::string& sessionId) {
        if (!unarchiveCard(sessionId)) return;
        noteAppCardRestored(sessionId, now());
        recordCensusStirIfCensusOnly(sessionId);
        scheduleSave();
    };
    if (const auto* card = std::get_if<ArchiveUndoOffer>(&*receipt)) {
        restore(card->sessionId);
    } else if (batch) {
        holdDerivedRefresh();
        for (const std::string& id : liveIds) restore(id);
        releaseDerivedRefresh();
    } else {
        const ArrangeReceipt& arranged = std::get<ArrangeReceipt>(*receipt);
        arrangementValue->undoArrange(arranged);
        for (const std::string& group : arranged.reseatedGroups()) justDoneCards().endJustDoneHold(std::nullopt, group);
    }

    // Whatever the undo itself pushed stays above the rest.
    for (const ArchiveUndoEntry& pushed : archiveUndoValue.entries()) list.push_back(pushed);
    if (settleArchiveUndoStack(std::move(list))) return;
    switch (surfaceValue.kind()) {
    case IslandSurface::Kind::completionCard:
        if (archiveUndoOffer()) announceArchiveUndo(ArchiveUndoWords{});
        break;
    case IslandSurface::Kind::sessionList:
        if (const std::optional<ArchiveUndoWords> next = archiveUndoWords(true)) announceArchiveUndo(*next);
        break;
    default: break;
    }
}

// An arrangement's receipt, made from the organisation `before` it: consecutive moves of one
// card are one entry, and a move back to where the card came from leaves none.
void AppStateArchiveUndo::offerArrangeUndo(const ArrangeReceipt& receipt, const OrganizationEnvelope& before, bool announce) {
    ArchiveUndoStack::ArrangeOffer offer = ArchiveUndoStack::offeringArrangement(
        archiveUndoValue.entries(), receipt, [&](const ArrangeReceipt& previous) {
            return previous.holds(before) && store().arrangementValue->arrangeSubjectStands(previous);
        });
    if (!offer.push) {
        writeArchiveUndoStackStill(std::move(offer.base));
        return;
    }
    pushArchiveUndo(*offer.push, std::move(offer.base));
    if (announce) announceArchiveUndo(ArchiveUndoWords::arranged(*offer.push));
}

// The island collapsed: arrangements and covered entries go, held groups are released.
void AppStateArchiveUndo::arrangeSessionEnded() {
    ArchiveUndoStack::Entries kept = ArchiveUndoStack::arrangeSessionEnded(archiveUndoValue.entries());
    if (kept != archiveUndoValue.entries()) settleArchiveUndoStack(std::move(kept));
    store().arrangementValue->releaseHeldGroups();
}

} // namespace torvel
