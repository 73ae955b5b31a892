/*
 * Turns one session's snapshot and display settings into the finished content of a card's top row,
 * with no drawing and no kept state. present fills a blank Presentation in one pass and branches
 * early: a card waiting on the user gets the ask row and returns at once, any other gets mark,
 * title, state word and details. The priority note has to land on one spoken string, so
 * drawsStateWord is asked first and decides between title and word. The text lookup is passed in,
 * which lets a caller supply its own strings.
 */
#include "Torvel/Card/SessionIdentityLine.h"

#include "Torvel/Card/AskRowCaption.h"
#include "Torvel/Card/ShortSessionId.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/L10n/LocalizedCase.h"
#include "TorvelCore/Card/CardFacts.h"
#include "TorvelCore/Organization/Presentation/PanelPresentation.h"
#include "TorvelCore/Theme/ThemeFontRole.h"
#include "TorvelCore/Theme/TorvelTheme.h"

namespace torvel::SessionIdentityLine {

namespace {

// Activity that fills the dot and earns the project colour; any other status gets the hollow ring
// in the resting ink.
bool isActive(AgentActivity status) {
    return status == AgentActivity::working || status == AgentActivity::workingBackground ||
           status == AgentActivity::needsInput;
}

ThemeColor termColor(PanelTerm term) {
    switch (term) {
    case PanelTerm::working: return TorvelTheme::working;
    case PanelTerm::pending: return TorvelTheme::pending;
    case PanelTerm::idle: return TorvelTheme::idle;
    case PanelTerm::done: return TorvelTheme::done;
    case PanelTerm::parked: return TorvelTheme::parked;
    case PanelTerm::atLimit: return TorvelTheme::atLimit;
    }
    // Reached only by a value outside the cases above; with no default label, the compiler can
    // warn when a new term lacks a colour.
    return TorvelTheme::textTertiary;
}

// Takes its text by value and appends to that copy, so the caller's title or label stays free of
// the note.
std::string withPriorityNote(std::string spoken, bool parked, const TextLookup& string) {
    if (parked) spoken += ", " + string("term_parked");
    return spoken;
}

} // namespace

bool drawsStateWord(const SessionSnapshot& session, bool isSealed) { return CardRules::drawsStateWord(session, isSealed); }

Presentation present(const Inputs& in, const TextLookup& string) {
    const SessionSnapshot& session = in.session;
    Presentation out;
    // A limit stall tints the resting ring and disclosure, but an active session hides it, since
    // active ink is the project colour.
    const ThemeColor restRingInk = session.limitStall ? TorvelTheme::atLimit : TorvelTheme::textTertiary;
    const bool active = isActive(session.status);
    const bool drawsWord = drawsStateWord(session, in.isSealed);
    out.title = session.resolvedCardTitle(in.herdrPaneName).title;

    // The ask row leaves titleSpoken, the state word, priority marks, branch, environment and ids
    // at their empty defaults, so the view must read the caption fields instead.
    if (in.askRow) {
        out.leadingMark = in.offersConversation ? LeadingMark::disclosure : LeadingMark::none;
        out.disclosureInk = TorvelTheme::needsYou;
        out.disclosureAtRest = false;
        // Swatch and caption share this one name, so the hue matches the text beside it; without a
        // workspace slug both come from the title.
        const std::string& named = in.workspaceSlug ? *in.workspaceSlug : out.title;
        out.swatch = TorvelTheme::workspaceHue(named);
        out.caption = LocalizedCase::uppercased(named, in.language);
        out.captionSpoken = withPriorityNote(AskRowCaption::spoken(in.workspaceSlug, out.title), session.parked, string);
        out.sessionName = AskRowCaption::sessionName(in.workspaceSlug, out.title);
        return out;
    }

    out.leadingMark = in.offersConversation ? LeadingMark::disclosure : LeadingMark::statusDot;
    out.dotFilled = active;
    out.dotInk = active ? in.projectColor : restRingInk;
    out.disclosureInk = active ? in.projectColor : restRingInk;
    out.disclosureAtRest = session.status == AgentActivity::finishedFlare || session.status == AgentActivity::idle;
    // The title speaks the priority note only when no state word is drawn; otherwise the word's
    // spoken text carries it.
    out.titleSpoken = withPriorityNote(out.title, !drawsWord && session.parked, string);

    // A preview mark replaces the shipped one and shows even on a session that is not parked. A
    // seat that is neither before nor after the word leaves both marks empty.
    if (in.previewPriorityMark) {
        const PriorityMarkSeat& seat = in.previewPriorityMark->seat;
        if (seat.kind == PriorityMarkSeat::Kind::beforeWord) {
            out.leadingPriorityMark = in.previewPriorityMark;
            out.leadingPriorityPadding = PriorityMarkStyle::seatPadding(seat);
        } else if (seat.kind == PriorityMarkSeat::Kind::afterWord) {
            out.trailingPriorityMark = in.previewPriorityMark;
            out.trailingPriorityPadding = PriorityMarkStyle::seatPadding(seat);
        }
    } else if (session.parked && drawsWord) {
        out.leadingPriorityMark = PriorityMarkStyle::shipped;
        out.leadingPriorityPadding = PriorityMarkStyle::seatPadding(PriorityMarkStyle::shipped.seat);
    }

    const auto term = PanelPresentation::word(session, in.isSealed);
    // Suppression by the agent list counts only while the session is unsealed; a sealed one keeps
    // its word.
    if (term && !(session.claudeAgentListSuppressesStateWord() && !in.isSealed)) {
        // The label stays as looked up for speech, while only the drawn text goes through the
        // lettering for wordCase.
        const std::string label = string("chip_" + std::string(PanelTerms::rawValue(*term)));
        StateWord word;
        word.text = CardStateWordCases::lettered(label, in.wordCase, in.language);
        word.tracking = in.wordCase == CardStateWordCase::caps ? 1.21 : 0;
        word.color = termColor(*term);
        word.spoken = withPriorityNote(label, session.parked, string);
        out.stateWord = word;
    }

    if (in.showDeveloperDetails && session.gitBranch) {
        out.branch = *session.gitBranch;
        out.branchIsWorktree = session.gitIsWorktree;
    }
    if (in.environmentLabel) {
        out.environment = in.environmentLabel;
        out.environmentSpoken = L10n::format(string("environment_tag_a11y"), {*in.environmentLabel});
    }
    const bool cowork = session.source == "cowork";
    // A cowork session shows its ids when it is audit driven, whatever the developer setting; any
    // other source needs the setting on.
    if ((in.showDeveloperDetails || cowork) && (!cowork || session.coworkAuditDriven)) {
        out.shortId = "#" + shortSessionId(session.displaySessionId(in.sessionId));
        if (const auto label = session.sessionLabel()) out.sessionLabel = "#" + *label;
    }
    return out;
}

} // namespace torvel::SessionIdentityLine
