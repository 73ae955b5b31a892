#pragma once

#include "TorvelCore/Organization/ArrangeReceipt.h"
#include "TorvelCore/Organization/OrganizationEnvelope.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace torvel {

// The undo offers of one opening of the panel, newest last. Consecutive moves of one card fold
// into one entry while nothing else was offered in between; a move back to where the card came
// from takes the entry away.
struct ArrangeUndoStack {
    struct Entry {
        ArrangeReceipt receipt;
        // A newer entry was offered on top of this one.
        bool covered = false;
        bool operator==(const Entry&) const = default;
    };
    static constexpr std::size_t capacity = 5;

    std::vector<Entry> entries;

    // Whether a receipt still describes the panel: its after values are current on the document
    // and its subject can still be put back.
    using Applies = std::function<bool(const ArrangeReceipt& receipt, const OrganizationEnvelope& on)>;

    // Offers a receipt made from `before`: the newest entry is merged with it when it is the same
    // card's uncovered move and still applies, and dropped when it no longer applies. The entry now
    // on top, or none when the two moves cancelled out.
    std::optional<ArrangeReceipt> offer(ArrangeReceipt receipt, const OrganizationEnvelope& before,
                                        const Applies& applies);
    // Pushes without merging; older entries become covered, the oldest beyond the capacity go.
    void push(ArrangeReceipt receipt);

    // The entry an undo would act on.
    const ArrangeReceipt* newest() const { return entries.empty() ? nullptr : &entries.back().receipt; }
    void popNewest() {
        if (!entries.empty()) entries.pop_back();
    }

    bool operator==(const ArrangeUndoStack&) const = default;
};

} // namespace torvel
