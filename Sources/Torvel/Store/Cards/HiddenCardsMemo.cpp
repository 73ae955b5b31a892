/*
 * Works out which cards the visibility rules and the archive hide, and keeps that answer between
 * asks. `answer` gets the moved ids from the cursor, then either patches the kept sets through
 * `askAgain` or rebuilds them through `worked`. Both paths must apply the same rules, or a patched
 * answer would drift from a fresh one.
 */
#include "Torvel/Store/Cards/HiddenCardsMemo.h"

#include "TorvelCore/Session/HeadlessRun.h"
#include "TorvelCore/Session/SessionFilters.h"

#include <utility>

namespace torvel {

namespace {

// Asks both rules again of one card, which may have gone.
void askAgain(HiddenCardsMemo::Answer& answer, const HiddenCardsMemo::Sessions& cards, const std::string& id,
              const HiddenCardsMemo::Inputs& inputs) {
    // Both ids go first, so a card that has gone or is no longer hidden leaves the sets.
    answer.ruleHidden.erase(id);
    answer.archived.erase(id);
    const auto card = cards.find(id);
    if (card == cards.end()) return;
    const VisibilityRuleSettings& settings = inputs.settings;
    if (SessionFilters::hides(id, card->second, settings.patterns, false, settings.hideHeadless, settings.returnWindowHours,
                              inputs.orphanChildTaskIds, HeadlessRun::isHeadless)) {
        answer.ruleHidden.insert(id);
    }
    if (HiddenCardsMemo::archiveHides(card->second)) answer.archived.insert(id);
}

} // namespace

bool HiddenCardsMemo::archiveHides(const SessionSnapshot& session) {
    return session.archived && session.status != AgentActivity::needsInput;
}

HiddenCardsMemo::Answer HiddenCardsMemo::worked(const Sessions& cards, const Inputs& inputs) {
    const VisibilityRuleSettings& settings = inputs.settings;
    Answer answer;
    answer.ruleHidden = SessionFilters::hiddenIds(cards, settings.patterns, {}, settings.hideHeadless,
                                                  settings.returnWindowHours, inputs.orphanChildTaskIds,
                                                  HeadlessRun::isHeadless);
    for (const auto& [id, session] : cards) {
        // The map walks in id order, so the end hint spares a search.
        if (archiveHides(session)) answer.archived.insert(answer.archived.end(), id);
    }
    return answer;
}

const HiddenCardsMemo::Answer& HiddenCardsMemo::answer(const Sessions& cards, const CardRevisions& revisions,
                                                       Inputs inputs) {
    // Asked on every call, even when changed inputs force a rebuild. No value also forces one,
    // while an empty set returns the kept answer untouched.
    const std::optional<std::set<std::string>> moved = cursor.look(revisions);
    if (base && moved && base->inputs == inputs) {
        for (const std::string& id : *moved) askAgain(base->answer, cards, id, inputs);
        return base->answer;
    }
    // Must finish before `inputs` is moved from below.
    Answer fresh = worked(cards, inputs);
    base.emplace(Base{std::move(inputs), std::move(fresh)});
    return base->answer;
}

} // namespace torvel
