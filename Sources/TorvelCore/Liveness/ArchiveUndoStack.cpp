/*
 * Keeps the undo receipts in a vector whose back is the newest, and decides what can be undone now
 * from that back entry alone. The static list functions return a changed list without touching the
 * stack; it takes effect once handed to write or push. Both of those drop an owed announcement
 * whose receipt is not in the new list, so the two members stay in step except between takeEntries
 * and the next write or push.
 */
#include "TorvelCore/Liveness/ArchiveUndoStack.h"

#include <algorithm>
#include <utility>

namespace torvel {
namespace {

// The card an arrangement moved, none for a group's.
const ArrangeReceipt* cardArrangement(const ArchiveUndoReceipt& receipt) {
    const auto* arrange = std::get_if<ArrangeReceipt>(&receipt);
    return arrange && arrange->subject.kind == ArrangeSubject::Kind::card ? arrange : nullptr;
}

bool archivedCard(const std::string& sessionId, const ArchiveUndoStack::Sessions& sessions) {
    const auto card = sessions.find(sessionId);
    // A session missing from the map counts as not archived, so this test alone does not remove
    // its arrangement.
    return card != sessions.end() && card->second.archived;
}

} // namespace

std::optional<ArchiveUndoReceipt> ArchiveUndoStack::candidate() const {
    if (stack.empty()) return std::nullopt;
    return stack.back().receipt;
}

bool ArchiveUndoStack::holds(const ArchiveUndoReceipt& receipt, const World& world) {
    if (const auto* card = std::get_if<ArchiveUndoOffer>(&receipt)) return card->isLive(world.sessions);
    if (const auto* batch = std::get_if<ArchiveUndoBatch>(&receipt)) return batch->hasLiveMember(world.sessions);
    // Without a callback an arrangement does not hold; calling an empty std::function would throw.
    return world.arrangeApplies && world.arrangeApplies(std::get<ArrangeReceipt>(receipt));
}

std::optional<ArchiveUndoReceipt> ArchiveUndoStack::receipt(const World& world) const {
    if (stack.empty() || !holds(stack.back().receipt, world)) return std::nullopt;
    return stack.back().receipt;
}

std::optional<ArchiveUndoWords> ArchiveUndoStack::words(bool onListSurface, const World& world) const {
    const std::optional<ArchiveUndoReceipt> undoable = receipt(world);
    if (!undoable) return std::nullopt;
    if (std::holds_alternative<ArchiveUndoOffer>(*undoable)) return ArchiveUndoWords{};
    if (!onListSurface) return std::nullopt;
    if (const auto* batch = std::get_if<ArchiveUndoBatch>(&*undoable)) {
        // receipt() has just found a live member in the same sessions, so this count is at least
        // one.
        const int live = static_cast<int>(batch->liveIds(world.sessions).size());
        return ArchiveUndoWords{ArchiveUndoWords::Batch{live, batch->kind}};
    }
    return ArchiveUndoWords::arranged(std::get<ArrangeReceipt>(*undoable));
}

bool ArchiveUndoStack::offer(const ArchiveUndoOffer& offer, const Sessions& sessions) {
    // On an empty stack candidate() is none, which equals no receipt, so the first offer gets past
    // the duplicate test.
    if (candidate() == ArchiveUndoReceipt(offer) || !offer.isLive(sessions)) return false;
    push(offer);
    return true;
}

bool ArchiveUndoStack::offer(const ArchiveUndoBatch& batch, bool announceNow, const Sessions& sessions) {
    if (!batch.hasLiveMember(sessions) || candidate() == ArchiveUndoReceipt(batch)) return false;
    push(batch);
    // Set after the push, which would otherwise forget it if the batch were not yet listed. It
    // replaces an earlier owed receipt.
    if (!announceNow) owed = batch;
    return true;
}

void ArchiveUndoStack::push(ArchiveUndoReceipt receipt, std::optional<Entries> onto) {
    Entries list = onto ? std::move(*onto) : stack;
    // The mark stays when the entries above are popped later; offeringArrangement and
    // arrangeSessionEnded both depend on it.
    for (ArchiveUndoEntry& entry : list) entry.covered = true;
    list.push_back({std::move(receipt), false});
    // The oldest entries go from the front: with six, end() - 5 is the second one, so a single
    // entry is erased.
    if (list.size() > capacity) list.erase(list.begin(), list.end() - capacity);
    // Runs after the trimming, so an owed receipt that just fell off the front is forgotten as
    // well.
    forgetOwedAnnouncementUnlessIn(list);
    stack = std::move(list);
}

bool ArchiveUndoStack::write(Entries list) {
    forgetOwedAnnouncementUnlessIn(list);
    if (list == stack) return false;
    stack = std::move(list);
    return true;
}

void ArchiveUndoStack::clear() {
    stack.clear();
    owed.reset();
}

ArchiveUndoStack::Entries ArchiveUndoStack::takeEntries() { return std::exchange(stack, Entries{}); }

std::optional<ArchiveUndoReceipt> ArchiveUndoStack::spendOwed(bool listOnScreen) {
    // An owed receipt beneath a newer entry is not spent; it can still be spoken once it is back
    // on top.
    if (!owed || !listOnScreen || candidate() != owed) return std::nullopt;
    return std::exchange(owed, std::nullopt);
}

void ArchiveUndoStack::forgetOwedAnnouncementUnlessIn(const Entries& list) {
    if (!owed) return;
    const bool kept =
        std::any_of(list.begin(), list.end(), [&](const ArchiveUndoEntry& entry) { return entry.receipt == *owed; });
    if (!kept) owed.reset();
}

ArchiveUndoStack::Entries ArchiveUndoStack::settled(Entries list, const World& world) {
    while (!list.empty()) {
        const ArchiveUndoReceipt& top = list.back().receipt;
        // With a holding entry at the bottom and two stale ones above it, both stale ones are
        // popped and the loop stops at the first. The reference points into the list, so it must
        // not be used after pop_back.
        if (holds(top, world)) {
            const ArrangeReceipt* card = cardArrangement(top);
            if (!card || !archivedCard(card->subject.sessionId, world.sessions)) break;
        }
        list.pop_back();
    }
    return list;
}

ArchiveUndoStack::Entries ArchiveUndoStack::listClosed(const Entries& list, const Sessions& sessions) {
    Entries kept;
    // Unlike settled, this goes through the whole list and does not ask whether a receipt still
    // holds. Batches and group arrangements pass, and the covered marks are copied unchanged.
    for (const ArchiveUndoEntry& entry : list) {
        if (std::holds_alternative<ArchiveUndoOffer>(entry.receipt)) continue;
        const ArrangeReceipt* card = cardArrangement(entry.receipt);
        if (card && archivedCard(card->subject.sessionId, sessions)) continue;
        kept.push_back(entry);
    }
    return kept;
}

ArchiveUndoStack::Entries ArchiveUndoStack::arrangeSessionEnded(const Entries& list) {
    Entries kept;
    for (const ArchiveUndoEntry& entry : list) {
        // In a list built by push only the newest entry is uncovered, so at most that one stays,
        // and only if it is an archive.
        if (!entry.covered && !std::holds_alternative<ArrangeReceipt>(entry.receipt)) kept.push_back(entry);
    }
    return kept;
}

ArchiveUndoStack::ArrangeOffer ArchiveUndoStack::offeringArrangement(
    Entries list, ArrangeReceipt receipt, const std::function<bool(const ArrangeReceipt&)>& appliesBefore) {
    if (!list.empty()) {
        if (const auto* previous = std::get_if<ArrangeReceipt>(&list.back().receipt)) {
            // A stale arrangement is dropped and the new receipt goes on unmerged. A covered one
            // that still applies stays as its own undo step, because something else was pushed
            // after it.
            if (!appliesBefore(*previous)) {
                list.pop_back();
            } else if (!list.back().covered && previous->subject.kind == ArrangeSubject::Kind::card &&
                       receipt.subject.kind == ArrangeSubject::Kind::card &&
                       previous->subject.key == receipt.subject.key) {
                // Merged before the pop, because `previous` points into the entry being removed.
                // Moves from A to B and from B to C become one entry; from A to B and back to A
                // leave none.
                std::optional<ArrangeReceipt> merged = previous->merging(receipt);
                list.pop_back();
                if (!merged) return {std::move(list), std::nullopt};
                receipt = std::move(*merged);
            }
        }
    }
    return {std::move(list), std::move(receipt)};
}

} // namespace torvel
