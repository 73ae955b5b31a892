#pragma once

#include "TorvelCore/Session/CardRevisions.h"
#include "TorvelCore/Session/MovedCardsCursor.h"
#include "TorvelCore/Liveness/VisibilityRuleSettings.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <map>
#include <optional>
#include <set>
#include <string>

namespace torvel {

// The hiding rule's answer over the store's cards, kept with the rule's inputs it was worked out
// under. A later ask under the same inputs asks the rule again only of the cards that moved since
// (the cards in flight among them); any other ask works the whole answer out afresh.
class HiddenCardsMemo {
public:
    using Sessions = std::map<std::string, SessionSnapshot>;

    // The rule's inputs besides the cards. The pins, like the after-glow, only ever show a card,
    // so they are asked afterwards and only of the cards the rule hides.
    struct Inputs {
        VisibilityRuleSettings settings;
        std::set<std::string> orphanChildTaskIds;

        bool operator==(const Inputs&) const = default;
    };
    // The cards the folder, headless, return-window and orphan rules hide (before the pins and the
    // after-glow show some again), and the archived cards that do not need the user.
    struct Answer {
        std::set<std::string> ruleHidden;
        std::set<std::string> archived;

        bool operator==(const Answer&) const = default;
    };

    // The answer for `cards` as they stand now, kept for the next ask; it stands until then.
    const Answer& answer(const Sessions& cards, const CardRevisions& revisions, Inputs inputs);
    // The answer worked out afresh over every card.
    static Answer worked(const Sessions& cards, const Inputs& inputs);
    // Whether the archive hides the card, whatever the after-glow.
    static bool archiveHides(const SessionSnapshot& session);

private:
    struct Base {
        Inputs inputs;
        Answer answer;
    };
    std::optional<Base> base;
    MovedCardsCursor cursor{MovedCardsCursor::NewCards::named};
};

} // namespace torvel
