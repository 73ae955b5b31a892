#include "TorvelCore/Liveness/ArchiveUndoStack.h"

#include <algorithm>

namespace torvel {

bool ArchiveUndoStack::stands(const ArchiveUndoOffer& offer, const Sessions& sessions) {
    const auto card = sessions.find(offer.sessionId);
    if (card == sessions.end()) return false;
    const SessionSnapshot& session = card->second;
    return session.archived && session.archivedAt == offer.archivedAt && session.status != AgentActivity::needsInput;
}

std::optional<ArchiveUndoReceipt> ArchiveUndoStack::candidate() const {
    if (stack.empty()) return std::nullopt;
    return stack.back();
}

bool ArchiveUndoStack::offer(const ArchiveUndoOffer& offer, const Sessions& sessions) {
    if (candidate() == ArchiveUndoReceipt(offer) || !stands(offer, sessions)) return false;
    push(offer);
    return true;
}

bool ArchiveUndoStack::offer(const ArchiveUndoBatch& batch, bool announceNow, const Sessions& sessions) {
    const bool anyStands = std::any_of(batch.stamps.begin(), batch.stamps.end(), [&](const auto& stamp) {
        return stands(ArchiveUndoOffer{stamp.first, stamp.second}, sessions);
    });
    if (!anyStands || candidate() == ArchiveUndoReceipt(batch)) return false;
    push(batch);
    if (!announceNow) owed = batch;
    return true;
}

void ArchiveUndoStack::clear() {
    stack.clear();
    owed.reset();
}

void ArchiveUndoStack::push(ArchiveUndoReceipt receipt) {
    stack.push_back(std::move(receipt));
    if (stack.size() > capacity) stack.erase(stack.begin(), stack.end() - capacity);
}

} // namespace torvel
