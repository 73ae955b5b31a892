#include "Torvel/Store/Cards/HiddenCardsMemo.h"

#include "TorvelCore/Session/HeadlessRun.h"
#include "TorvelCore/Session/SessionFilters.h"

#include <utility>

namespace torvel {

namespace {

// Asks both rules again of one card, which may have gone.
void askAgain(HiddenCardsMemo::Answer& answer, const HiddenCardsMemo::Sessions& cards, const std::string& id,
              const HiddenCardsMemo::Inputs& inputs) {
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
        if (archiveHides(session)) answer.archived.insert(answer.archived.end(), id);
    }
    return answer;
}

HiddenCardsMemo::Answer HiddenCardsMemo::answer(const Sessions& cards, const CardRevisions& revisions, Inputs inputs,
                                                bool keep) {
    const std::uint64_t latest = revisions.latest();
    std::optional<Answer> brought;
    if (base && base->inputs == inputs) {
        if (base->revision == latest) return base->answer;
        Answer answer = base->answer;
        const auto moved = [&](const std::string& id) { askAgain(answer, cards, id, inputs); };
        if (revisions.eachMovedSince(base->revision, moved)) brought = std::move(answer);
    }
    Answer answer = brought ? std::move(*brought) : worked(cards, inputs);
    if (keep) base = Base{latest, std::move(inputs), answer};
    return answer;
}

} // namespace torvel
