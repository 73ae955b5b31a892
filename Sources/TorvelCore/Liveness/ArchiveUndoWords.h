#pragma once

#include "TorvelCore/Liveness/ArchiveUndoBatch.h"
#include "TorvelCore/Organization/Drops/ArrangeReceipt.h"
#include "TorvelCore/Organization/Drops/ArrangeWords.h"

#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace torvel {

// What the undo notice shows and the announcement says about the newest undoable receipt.
struct ArchiveUndoWords {
    struct Card {
        bool operator==(const Card&) const = default;
    };
    // `liveCount` counts the batch's cards still live now, not those archived at the time.
    struct Batch {
        int liveCount = 0;
        ArchiveUndoBatch::Kind kind = ArchiveUndoBatch::Gesture{};
        bool operator==(const Batch&) const = default;
    };
    struct Arranged {
        ArrangeWords words;
        std::string title;
        bool operator==(const Arranged&) const = default;
    };

    std::variant<Card, Batch, Arranged> value = Card{};

    // A key's text in the app's language.
    using TextLookup = std::function<std::string(std::string_view key)>;

    // The words of an arrangement, titled by where the card went: a family group by its agent's
    // display name, any other group by its label; card and group moves need no title.
    static ArchiveUndoWords arranged(const ArrangeReceipt& receipt);
    // The key of the first tidy's threshold phrase ("1_day" ... "1_week").
    static std::string_view durationKey(int thresholdHours);

    std::string notice(const TextLookup& text) const;
    // The notice, " · " and the undo action's word: what is spoken, never shown.
    std::string announcement(const TextLookup& text) const;

    bool operator==(const ArchiveUndoWords&) const = default;
};

} // namespace torvel
