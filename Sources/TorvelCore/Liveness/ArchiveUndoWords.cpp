/*
 * Turns a receipt into the text shown and spoken for it. An arrangement's title is fixed when the
 * words are built, while the language is chosen later by the lookup given to notice. The notice
 * picks its text key from the variant's value, and the announcement builds on the notice so that
 * both say the same.
 */
#include "TorvelCore/Liveness/ArchiveUndoWords.h"

#include "TorvelCore/Organization/Grouping/PanelFamily.h"
#include "TorvelCore/Panel/PanelFormat.h"
#include "TorvelCore/Session/SessionSnapshot.h"

namespace torvel {

ArchiveUndoWords ArchiveUndoWords::arranged(const ArrangeReceipt& receipt) {
    Arranged arranged{receipt.words(), {}};
    if (arranged.words.kind == ArrangeWords::Kind::moved) {
        const std::optional<std::string> source = PanelFamily::source(arranged.words.destination);
        arranged.title = source ? SessionSnapshot::sourceDisplayLabel(*source) : arranged.words.destination;
    }
    return {std::move(arranged)};
}

std::string_view ArchiveUndoWords::durationKey(int thresholdHours) {
    // The bounds are exclusive and tested in ascending order: 47 hours gives "1_day", 48 gives
    // "2_days", 72 gives "3_days" and 168 gives "1_week". A threshold below a day also reads as
    // "1_day".
    if (thresholdHours < 48) return "1_day";
    if (thresholdHours < 72) return "2_days";
    if (thresholdHours < 168) return "3_days";
    return "1_week";
}

std::string ArchiveUndoWords::notice(const TextLookup& text) const {
    if (std::holds_alternative<Card>(value)) return text("archive_undo_notice");
    if (const auto* arranged = std::get_if<Arranged>(&value)) {
        switch (arranged->words.kind) {
        case ArrangeWords::Kind::cardMoved: return text("arrange_undo_card");
        case ArrangeWords::Kind::groupMoved: return text("arrange_undo_group");
        case ArrangeWords::Kind::moved: return PanelFormat::format(text("arrange_undo_moved"), {arranged->title});
        }
    }
    const Batch& batch = std::get<Batch>(value);
    const std::string count = std::to_string(batch.liveCount);
    // Only exactly one takes the singular text; zero would take the plural.
    const bool one = batch.liveCount == 1;
    if (const auto* tidy = std::get_if<ArchiveUndoBatch::FirstTidy>(&batch.kind)) {
        return PanelFormat::format(text(one ? "auto_archive_wave_one" : "auto_archive_wave_many"),
                                   {count, text(durationKey(tidy->thresholdHours))});
    }
    return PanelFormat::format(text(one ? "tidy_receipt_one" : "tidy_receipt_many"), {count});
}

std::string ArchiveUndoWords::announcement(const TextLookup& text) const {
    return notice(text) + " \u00B7 " + text("archive_undo_action");
}

} // namespace torvel
