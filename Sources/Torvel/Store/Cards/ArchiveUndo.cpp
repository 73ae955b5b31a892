#include "Torvel/Store/Cards/ArchiveUndo.h"

#include "Torvel/L10n/TextLookup.h"
#include "Torvel/Liveness/ArchiveUndoVoice.h"
#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Store/Cards/ArchiveUndoHost.h"
#include "Torvel/Store/StoreCards.h"
#include "Torvel/Store/StoreOperation.h"

#include <QString>

namespace torvel {

ArchiveUndoStack::World ArchiveUndo::archiveUndoWorld() const {
    return {host.cards().sessionMap(), [this](const ArrangeReceipt& receipt) { return host.arrangement().arrangeApplies(receipt); }};
}

bool ArchiveUndo::archiveUndoHolds(const ArchiveUndoReceipt& receipt) const {
    return ArchiveUndoStack::holds(receipt, archiveUndoWorld());
}

// What an undo would act on now: the candidate while it holds.
std::optional<ArchiveUndoReceipt> ArchiveUndo::archiveUndoReceipt() const {
    return stackValue.receipt(archiveUndoWorld());
}

std::optional<ArchiveUndoOffer> ArchiveUndo::archiveUndoOffer() const {
    const std::optional<ArchiveUndoReceipt> receipt = archiveUndoReceipt();
    if (const ArchiveUndoOffer* offer = receipt ? std::get_if<ArchiveUndoOffer>(&*receipt) : nullptr) return *offer;
    return std::nullopt;
}

// The notice's words for the whole list (every kind) or a single card (a card's archive only).
std::optional<ArchiveUndoWords> ArchiveUndo::archiveUndoWords(bool onListSurface) const {
    return stackValue.words(onListSurface, archiveUndoWorld());
}

void ArchiveUndo::announceArchiveUndo(const ArchiveUndoWords& words) {
    const QString text = QString::fromStdString(words.announcement(sharedTextLookup()));
    ArchiveUndoVoice::post(text);
    host.announced(text);
}

void ArchiveUndo::clearArchiveUndo() {
    if (stackValue.entries().empty() && !stackValue.owedAnnouncement()) return;
    stackValue.clear();
    host.stackChanged();
}

// Pushes and announces a single card's archive while it stands; a repeat of the newest adds nothing.
void ArchiveUndo::offerArchiveUndo(const std::optional<ArchiveUndoOffer>& offer) {
    if (!offer || !stackValue.offer(*offer, host.cards().sessionMap())) return;
    host.stackChanged();
    announceArchiveUndo(ArchiveUndoWords{});
}

void ArchiveUndo::offerArchiveUndo(const ArchiveUndoBatch& batch, bool announceNow) {
    const int live = static_cast<int>(batch.liveIds(host.cards().sessionMap()).size());
    if (!stackValue.offer(batch, announceNow, host.cards().sessionMap())) return;
    host.stackChanged();
    if (announceNow) announceArchiveUndo(ArchiveUndoWords{ArchiveUndoWords::Batch{live, batch.kind}});
}

void ArchiveUndo::pushArchiveUndo(ArchiveUndoReceipt receipt, std::optional<ArchiveUndoStack::Entries> onto) {
    stackValue.push(std::move(receipt), std::move(onto));
    host.stackChanged();
}

void ArchiveUndo::writeArchiveUndo(ArchiveUndoStack::Entries list) {
    if (stackValue.write(std::move(list))) host.stackChanged();
}

void ArchiveUndo::writeArchiveUndoStackStill(ArchiveUndoStack::Entries list) { writeArchiveUndo(std::move(list)); }

// Drops the top entries that stopped holding, stores the list and speaks an owed
// announcement the list can take now; true when it spoke.
bool ArchiveUndo::settleArchiveUndoStack(ArchiveUndoStack::Entries list) {
    writeArchiveUndoStackStill(ArchiveUndoStack::settled(std::move(list), archiveUndoWorld()));
    return spendOwedArchiveUndoAnnouncement();
}

bool ArchiveUndo::spendOwedArchiveUndoAnnouncement() {
    if (!stackValue.spendOwed(host.cards().surface().kind() == IslandSurface::Kind::sessionList)) return false;
    const std::optional<ArchiveUndoWords> words = archiveUndoWords(true);
    if (!words) return false;
    announceArchiveUndo(*words);
    return true;
}

// The candidate is tested again after the cards or the organisation changed.
void ArchiveUndo::recheckArchiveUndo() {
    const ArchiveUndoStack::Entries& entries = stackValue.entries();
    if (entries.empty() || ArchiveUndoStack::holds(entries.back().receipt, archiveUndoWorld())) return;
    settleArchiveUndoStack(entries);
}

// The session list went: single cards' archives and arrangements of archived cards go with it.
void ArchiveUndo::archiveUndoListClosed() {
    ArchiveUndoStack::Entries kept = ArchiveUndoStack::listClosed(stackValue.entries(), host.cards().sessionMap());
    if (kept.size() < stackValue.entries().size()) settleArchiveUndoStack(std::move(kept));
}

// Undoes the newest entry when it holds, whatever it undoes; then tells what can be undone next.
void ArchiveUndo::undoLastArchive() {
    StoreCards& cards = host.cards();
    StoreOperation operation(cards);
    const std::optional<ArchiveUndoReceipt> receipt = archiveUndoReceipt();
    if (!receipt) {
        if (archiveUndoCandidate()) settleArchiveUndoStack(stackValue.entries());
        return;
    }
    // Taken before anything changes: restoring one card must not decide which others come back.
    const auto* batch = std::get_if<ArchiveUndoBatch>(&*receipt);
    const std::vector<std::string> liveIds = batch ? batch->liveIds(cards.sessionMap()) : std::vector<std::string>{};
    ArchiveUndoStack::Entries list = stackValue.takeEntries();
    list.pop_back();
    host.stackChanged();

    if (const auto* card = std::get_if<ArchiveUndoOffer>(&*receipt)) {
        host.restoreArchivedSession(card->sessionId);
    } else if (batch) {
        host.holdDerivedRefresh();
        for (const std::string& id : liveIds) host.restoreArchivedSession(id);
        host.releaseDerivedRefresh();
    } else {
        const ArrangeReceipt& arranged = std::get<ArrangeReceipt>(*receipt);
        host.arrangement().undoArrange(arranged);
        for (const std::string& group : arranged.reseatedGroups()) host.endJustDoneHold(group);
    }

    // Whatever the undo itself pushed stays above the rest.
    for (const ArchiveUndoEntry& pushed : stackValue.entries()) list.push_back(pushed);
    if (settleArchiveUndoStack(std::move(list))) return;
    switch (cards.surface().kind()) {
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
void ArchiveUndo::offerArrangeUndo(const ArrangeReceipt& receipt, const OrganizationEnvelope& before, bool announce) {
    ArchiveUndoStack::ArrangeOffer offer = ArchiveUndoStack::offeringArrangement(
        stackValue.entries(), receipt, [&](const ArrangeReceipt& previous) {
            return previous.holds(before) && host.arrangement().arrangeSubjectStands(previous);
        });
    if (!offer.push) {
        writeArchiveUndoStackStill(std::move(offer.base));
        return;
    }
    pushArchiveUndo(*offer.push, std::move(offer.base));
    if (announce) announceArchiveUndo(ArchiveUndoWords::arranged(*offer.push));
}

// The island collapsed: arrangements and covered entries go, held groups are released.
void ArchiveUndo::arrangeSessionEnded() {
    ArchiveUndoStack::Entries kept = ArchiveUndoStack::arrangeSessionEnded(stackValue.entries());
    if (kept != stackValue.entries()) settleArchiveUndoStack(std::move(kept));
    host.arrangement().releaseHeldGroups();
}

} // namespace torvel
