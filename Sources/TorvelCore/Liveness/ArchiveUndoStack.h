#pragma once

#include "TorvelCore/Liveness/ArchiveUndoEntry.h"
#include "TorvelCore/Liveness/ArchiveUndoWords.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// Everything the user can still undo, archives and arrangements alike, newest last, and the
// receipt whose announcement is owed until the session list is on screen. Whether a receipt still
// holds is judged against the cards and, for an arrangement, against the panel's organisation.
class ArchiveUndoStack {
public:
    using Sessions = std::map<std::string, SessionSnapshot>;
    using Entries = std::vector<ArchiveUndoEntry>;
    static constexpr std::size_t capacity = 5;

    // What a receipt is judged against.
    struct World {
        const Sessions& sessions;
        // The arrangement's after values are still current and its subject can be put back.
        std::function<bool(const ArrangeReceipt& receipt)> arrangeApplies;
    };

    const Entries& entries() const { return stack; }
    const std::optional<ArchiveUndoReceipt>& owedAnnouncement() const { return owed; }
    // The newest entry's receipt, whether it holds or not.
    std::optional<ArchiveUndoReceipt> candidate() const;

    static bool holds(const ArchiveUndoReceipt& receipt, const World& world);
    // The candidate while it holds.
    std::optional<ArchiveUndoReceipt> receipt(const World& world) const;
    // What the notice says: every kind on the list, a single card's archive alone elsewhere.
    std::optional<ArchiveUndoWords> words(bool onListSurface, const World& world) const;

    // True when the card's receipt was pushed: its stamp is live and it is not already the newest.
    bool offer(const ArchiveUndoOffer& offer, const Sessions& sessions);
    // True when the batch was pushed: one of its stamps is live and it is not already the newest.
    // Unless announced now, its announcement is owed.
    bool offer(const ArchiveUndoBatch& batch, bool announceNow, const Sessions& sessions);

    // Pushes onto `onto` (the stack when none): the entries below become covered and only the
    // newest five stay.
    void push(ArchiveUndoReceipt receipt, std::optional<Entries> onto = std::nullopt);
    // Stores the list; false when it equals the stack. An owed announcement whose receipt is not
    // in it is forgotten either way.
    bool write(Entries list);
    // Empties the stack and forgets the owed announcement.
    void clear();
    // Empties the stack for an undo under way; the owed announcement stays until the undo's
    // settle writes the stack again.
    Entries takeEntries();
    // The owed announcement when it can be spoken now: the list is on screen and its receipt is
    // the newest entry. It is no longer owed then; otherwise it stays owed.
    std::optional<ArchiveUndoReceipt> spendOwed(bool listOnScreen);

    // The list without the top entries that stopped holding. An arrangement of a card that has
    // since been archived goes too: an archived card cannot be moved back. Only the top is looked
    // at; an entry under a holding one waits until it comes to the top.
    static Entries settled(Entries list, const World& world);
    // What stays when the session list closes: no single card's archive and no arrangement of a
    // card now archived.
    static Entries listClosed(const Entries& list, const Sessions& sessions);
    // What stays when the panel closes after arranging: no arrangement and no covered entry.
    static Entries arrangeSessionEnded(const Entries& list);

    // An arrangement offered from the organisation `before` it: where the newest entry is an
    // arrangement that still applies to `before` and the same card's uncovered move, the two
    // merge (and a move back to where the card came from takes the entry away); one that no
    // longer applies goes. The list to push onto and the receipt to push, none when the moves
    // cancelled out.
    struct ArrangeOffer {
        Entries base;
        std::optional<ArrangeReceipt> push;
    };
    static ArrangeOffer offeringArrangement(Entries list, ArrangeReceipt receipt,
                                            const std::function<bool(const ArrangeReceipt&)>& appliesBefore);

private:
    void forgetOwedAnnouncementUnlessIn(const Entries& list);

    Entries stack;
    std::optional<ArchiveUndoReceipt> owed;
};

} // namespace torvel
