#pragma once

#include "TorvelCore/Liveness/ArchiveUndoBatch.h"
#include "TorvelCore/Liveness/ArchiveUndoOffer.h"
#include "TorvelCore/Liveness/ArchiveUndoReceipt.h"
#include "TorvelCore/Liveness/ArchiveUndoStack.h"
#include "TorvelCore/Liveness/ArchiveUndoWords.h"
#include "TorvelCore/Organization/Document/OrganizationEnvelope.h"
#include "TorvelCore/Organization/Drops/ArrangeReceipt.h"

#include <optional>

namespace torvel {

class ArchiveUndoHost;

// The undo of archives and arrangements: one stack, newest last, and what is announced of it.
class ArchiveUndo {
public:
    explicit ArchiveUndo(ArchiveUndoHost& host) : host(host) {}

    const ArchiveUndoStack& stack() const { return stackValue; }
    // The archive undo's entries, newest last, and the receipt whose announcement is owed.
    const ArchiveUndoStack::Entries& archiveUndoStack() const { return stackValue.entries(); }
    const std::optional<ArchiveUndoReceipt>& archiveUndoOwedAnnouncement() const {
        return stackValue.owedAnnouncement();
    }
    // The newest entry's receipt, whether it still holds or not.
    std::optional<ArchiveUndoReceipt> archiveUndoCandidate() const { return stackValue.candidate(); }
    bool archiveUndoHolds(const ArchiveUndoReceipt& receipt) const;
    std::optional<ArchiveUndoReceipt> archiveUndoReceipt() const;
    std::optional<ArchiveUndoOffer> archiveUndoOffer() const;
    std::optional<ArchiveUndoWords> archiveUndoWords(bool onListSurface) const;

    void offerArchiveUndo(const std::optional<ArchiveUndoOffer>& offer);
    // Pushes a batch while one of its cards stands; announced now, or owed until the list shows.
    void offerArchiveUndo(const ArchiveUndoBatch& batch, bool announceNow);
    void pushArchiveUndo(ArchiveUndoReceipt receipt, std::optional<ArchiveUndoStack::Entries> onto = std::nullopt);
    bool settleArchiveUndoStack(ArchiveUndoStack::Entries list);
    void writeArchiveUndoStackStill(ArchiveUndoStack::Entries list);
    bool spendOwedArchiveUndoAnnouncement();
    void archiveUndoListClosed();
    // Empties the stack and drops an owed announcement.
    void clearArchiveUndo();

    void offerArrangeUndo(const ArrangeReceipt& receipt, const OrganizationEnvelope& before, bool announce);
    void arrangeSessionEnded();

    // The candidate is tested again after the cards or the organisation changed.
    void recheckArchiveUndo();

    // Undoes the newest entry when it holds, whatever it undoes; then tells what can be undone next.
    void undoLastArchive();

private:
    ArchiveUndoHost& host;
    ArchiveUndoStack stackValue;

    ArchiveUndoStack::World archiveUndoWorld() const;
    void writeArchiveUndo(ArchiveUndoStack::Entries list);
    void announceArchiveUndo(const ArchiveUndoWords& words);
};

} // namespace torvel
