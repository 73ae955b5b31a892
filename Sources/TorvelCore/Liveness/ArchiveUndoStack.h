#pragma once

#include "TorvelCore/Liveness/ArchiveUndoReceipt.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The archives the user can still undo, newest last, and the one whose announcement is owed.
// An offer is taken only while what it names still stands: the card exists, is archived with
// exactly the offered date and does not need the user.
class ArchiveUndoStack {
public:
    using Sessions = std::map<std::string, SessionSnapshot>;
    static constexpr std::size_t capacity = 5;

    // True when the offer was pushed; a repeat of the newest entry is not.
    bool offer(const ArchiveUndoOffer& offer, const Sessions& sessions);
    // True when the batch was pushed; without `announceNow` it becomes the owed announcement.
    bool offer(const ArchiveUndoBatch& batch, bool announceNow, const Sessions& sessions);
    void clear();

    const std::vector<ArchiveUndoReceipt>& entries() const { return stack; }
    const std::optional<ArchiveUndoReceipt>& owedAnnouncement() const { return owed; }
    std::optional<ArchiveUndoReceipt> candidate() const;

    static bool stands(const ArchiveUndoOffer& offer, const Sessions& sessions);

private:
    void push(ArchiveUndoReceipt receipt);

    std::vector<ArchiveUndoReceipt> stack;
    std::optional<ArchiveUndoReceipt> owed;
};

} // namespace torvel
