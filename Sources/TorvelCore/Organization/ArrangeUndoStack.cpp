/*
 * Keeps the list of undo receipts: offer first settles the newest entry by merging, dropping or
 * keeping it, then hands the receipt to push, which covers the older entries and trims the list.
 */
#include "TorvelCore/Organization/ArrangeUndoStack.h"

namespace torvel {

std::optional<ArrangeReceipt> ArrangeUndoStack::offer(ArrangeReceipt receipt, const OrganizationEnvelope& before,
                                                      const Applies& applies) {
    if (!entries.empty()) {
        const Entry& last = entries.back();
        if (applies(last.receipt, before)) {
            const bool sameCard = !last.covered && last.receipt.subject.kind == ArrangeSubject::Kind::card &&
                                  receipt.subject.kind == ArrangeSubject::Kind::card &&
                                  last.receipt.subject.key == receipt.subject.key;
            if (sameCard) {
                std::optional<ArrangeReceipt> merged = last.receipt.merging(receipt);
                // The old entry goes in both cases: a merged receipt replaces it, and a cancelled
                // move leaves nothing. The entry below stays covered, so later moves do not merge
                // into it.
                entries.pop_back();
                if (!merged) return std::nullopt;
                receipt = std::move(*merged);
            }
        } else {
            entries.pop_back();
        }
    }
    push(std::move(receipt));
    return entries.back().receipt;
}

void ArrangeUndoStack::push(ArrangeReceipt receipt) {
    for (Entry& entry : entries) entry.covered = true;
    entries.push_back({std::move(receipt), false});
    if (entries.size() > capacity) entries.erase(entries.begin(), entries.end() - capacity);
}

} // namespace torvel
