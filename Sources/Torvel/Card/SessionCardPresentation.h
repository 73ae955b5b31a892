#pragma once

#include "Torvel/Card/ApprovalInlineSummary.h"
#include "Torvel/Card/CardStateWordCase.h"
#include "Torvel/Card/Glyphs/DoneTickMark.h"
#include "Torvel/L10n/TextLookup.h"
#include "TorvelCore/Approvals/ToolDetailLayout.h"
#include "TorvelCore/Card/CardAccessibilityActions.h"
#include "TorvelCore/Card/CardApproval.h"
#include "TorvelCore/Card/CardChip.h"
#include "TorvelCore/Card/CardContentRow.h"
#include "TorvelCore/Card/CardFacts.h"
#include "TorvelCore/Card/TickSeatPreview.h"
#include "TorvelCore/Card/TrioSeatPreview.h"
#include "TorvelCore/List/Conversation/WellMotion.h"
#include "TorvelCore/List/SubagentProgressWording.h"
#include "TorvelCore/Organization/Presentation/PresentedSession.h"
#include "TorvelCore/Panel/PanelStrings.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Theme/ThemeColor.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

class StoreCore;

// Everything one session card draws, decided from its snapshot, where the list placed it and
// the store. The view only lays it out.
namespace SessionCardPresentation {

// What the session list hands a card beside its id.
struct Placement {
    bool isCompletion = false;
    bool isPinned = false;
    bool isSealed = false;
    bool isJustDone = false;
    bool onJustDonePlate = false;
    std::optional<std::string> pinKey = std::nullopt;
    // The card's menus and controls are live.
    bool menusActive = true;
    // How the host's views letter a card's state word and arrange its subagent progress; no host
    // of the app sets another arrangement than the grid under the creature with its word lines.
    CardStateWordCase cardStateWordCase = CardStateWordCase::caps;
    SubagentPlacement subagentPlacement = SubagentPlacement::underCreatureWithWords;
    // A new value plays the done moment; a preview draws the moment frozen at that time.
    long long doneMomentToken = 0;
    std::optional<double> previewDoneMoment = std::nullopt;
    // A design preview pins what otherwise comes from the pointer or from time: the card drawn as
    // hovered, its conversation well open as a still sheet, the well's motion frozen at a moment,
    // and the seats of the control trio and the done tick. The list passes none of them.
    bool previewHover = false;
    bool previewConversation = false;
    std::optional<WellMotion> previewMoment = std::nullopt;
    std::optional<TrioSeatPreview> previewTrioSeat = std::nullopt;
    std::optional<TickSeatPreview> previewTickSeat = std::nullopt;
    // While the card cools after its ask was answered, the snapshot it asked with: its face keeps
    // the words it was answered by until the after-glow lets it go.
    std::optional<SessionSnapshot> coolingSnapshot = std::nullopt;
};

struct ApprovalRow {
    CardApproval approval;
    std::string queueLabel;
    // The queue label in two runs, as the row draws it: the place in the queue, which gives way
    // when the keys leave too little room, and from the space before the tool's name to the end,
    // which stays whole.
    std::string queueLabelLead;
    std::string queueLabelTool;
    std::string queueLabelSpoken;  // with the sub-task note of a folded child
    std::optional<ApprovalInlineSummary> summary;  // its first line only
    // The tool's full input, as the details row shows it once opened: at most six lines each.
    ToolDetailLayout details;
    std::optional<std::string> alwaysRule;         // what Always Allow stores, while it is offered
    std::string alwaysSpoken;                      // the Always key's spoken name
};

struct Presentation {
    CardFacts facts;
    ThemeColor border;
    ThemeColor niche;
    double footLightOpacity = 0.16;
    double columnWidth = 64;
    bool cowork = false;
    std::vector<CardContentRow> rows;
    std::vector<CardChip> chips;
    std::optional<ApprovalRow> approval;
    std::optional<std::string> failureText;
    ThemeColor failureColor;
    ThemeColor failureMarkColor;
    std::optional<std::string> recalledQuestion;
    bool askTakesTheLaneBack = false;
    std::optional<std::string> agentListCaption;
    // Where the user answers a session only Claude Code's list knows is waiting.
    std::optional<std::string> agentListAnswerHint;
    // "Answer in Claude" while a desktop chat's or cloud task's ask is answered in the Claude app.
    std::optional<std::string> claudeDesktopHint;
    // Where the user answers the child task the card waits on.
    std::optional<std::string> childTaskWaitHint;
    // The Cowork task's link row: the folder a click opens, and what its tooltip lists.
    std::optional<std::string> coworkFolder;
    std::string coworkFolderTooltip;
    std::string coworkFolderSpoken;
    // The rail's terminal door: the folder it opens and its "Open <folder>" text.
    std::optional<std::string> terminalFolder;
    std::string terminalFolderText;
    std::optional<std::string> cursorQuestion;  // may be empty: the row then shows its hint alone
    std::optional<std::string> lastPrompt;
    std::optional<ChatMessage> message;
    // The activity line under the message: the running tool, else the thinking indicator's word.
    std::optional<std::string> activity;
    bool activityIsTool = false;
    std::optional<std::string> noticeSentence;  // the limit stall's or the server wait's
    std::optional<std::string> jumpFailureSentence;
    std::vector<CardAccessibilityActions::Action> accessibilityActions;
    // What the done tick shows: its circle, and nothing at all (its seat stays) for a card that
    // ended with its process or the Cowork VM card.
    PresentedCircle doneCircle = PresentedCircle::none;
    bool doneTickSeatReserved = false;
};

// The texts of the approval rows for the card's place in the queue.
ApprovalRow approvalRow(const CardApproval& approval, const TextLookup& string);

Presentation present(const SessionSnapshot& session, const std::string& sessionId, const Placement& placement,
                     const StoreCore& store, TimePoint now, const TextLookup& string, const PanelStrings& strings);

// The phase of a tick already marked or sealed done; none for an open circle.
std::optional<DoneTickPhase> doneTick(PresentedCircle circle, bool isJustDone);
// The tick's phase in every state: a done tick keeps its own; an open circle answers the pointer,
// over the card (`cardHover`) or over the tick itself (`pointer`); `previewHover` draws the card
// as hovered.
DoneTickPhase tickPhase(PresentedCircle circle, bool isJustDone, bool cardHovered, bool pointerInSeat,
                        bool previewHover);
// The tick's spoken label for its circle.
std::string tickLabel(PresentedCircle circle, const TextLookup& string);

// An accessibility action's text in the app's language.
std::string actionText(const CardAccessibilityActions::Action& action, const TextLookup& string);

} // namespace SessionCardPresentation

} // namespace torvel
