/*
 * Decides everything one session card draws and returns it as plain values. `present` works in a
 * fixed order: it derives the card's facts, gathers content facts from the snapshot and the store,
 * lets the row rules choose the rows, and then fills in texts, many of them only when their row
 * was chosen. Hint keys found before the rows are chosen are used again afterwards for their
 * words. The approval row's texts come from `approvalRow`. The tick functions stand apart: they
 * work from the circle and the pointer's state, and a filled circle outranks the pointer.
 */
#include "Torvel/Card/SessionCardPresentation.h"

#include "Torvel/Approvals/AlwaysAllowRuleLine.h"
#include "Torvel/Card/FolderDoors.h"
#include "Torvel/Card/ToolLineText.h"
#include "Torvel/Claude/ClaudeAgentListCaption.h"
#include "Torvel/Claude/ClaudeAgentListLinks.h"
#include "Torvel/Claude/ClaudeChildTasks.h"
#include "Torvel/ClaudeApp/ClaudeApp.h"
#include "Torvel/Codex/CodexCLIQuestionsController.h"
#include "Torvel/Store/Records/JumpRecords.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/StoreServices.h"
#include "TorvelCore/Card/CardContentRows.h"
#include "TorvelCore/Card/CardMetaRun.h"
#include "TorvelCore/Card/CardRecall.h"
#include "TorvelCore/Card/CommandSummary.h"
#include "TorvelCore/Card/SubagentRail.h"
#include "TorvelCore/Card/TomorrowActionTime.h"
#include "TorvelCore/Jump/JumpFailureSentence.h"
#include "TorvelCore/Organization/Presentation/CardClockLabels.h"
#include "TorvelCore/Organization/Presentation/PanelPresentation.h"
#include "TorvelCore/Status/Done/ReminderRules.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <algorithm>

namespace torvel::SessionCardPresentation {

namespace {

bool has(const std::vector<CardContentRow>& rows, CardContentRow row) {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// The presentation's counts win over the raw progress when both are there; with neither, the
// counts are the defaults.
ProgressCounts subagentCounts(const SessionSnapshot& session) {
    if (session.subagentProgressPresentation) return session.subagentProgressPresentation->counts();
    if (session.subagentProgress) return session.subagentProgress->counts();
    return {};
}

// Searches from the back of the list, so the last message from the user wins; none when the list
// is empty or holds no such message.
std::optional<ChatMessage> latestFromUser(const std::vector<ChatMessage>& messages) {
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
        if (it->isUser) return *it;
    }
    return std::nullopt;
}

} // namespace

// The details row's line limit, the same as the approval card's request well.
constexpr int detailLines = 6;

ApprovalRow approvalRow(const CardApproval& approval, const TextLookup& string) {
    ApprovalRow row;
    row.approval = approval;
    row.queueLabel = L10n::format(string("approval_queue_label"), {std::to_string(approval.position()),
                                                                   std::to_string(approval.queueLength),
                                                                   approval.toolName});
    // Where the tool's name falls in the label is the language's choice, so the label is filled
    // once more with a mark in its place and cut there.
    constexpr std::string_view mark = "\x1F";
    // Must be filled with the same position and length as the real label, or the cut found here
    // would not fit it. If the label reads "2 of 3 · Bash", this one ends in the mark after "2 of
    // 3 · ".
    const std::string marked = L10n::format(string("approval_queue_label"), {std::to_string(approval.position()),
                                                                             std::to_string(approval.queueLength),
                                                                             std::string(mark)});
    std::size_t cut = marked.find(mark);
    // A label with no place for the tool's name is cut at its end, so the lead takes the whole
    // text but for trailing spaces.
    if (cut == std::string::npos) cut = marked.size();
    while (cut > 0 && marked[cut - 1] == ' ') --cut;
    row.queueLabelLead = marked.substr(0, cut);
    // Both labels agree up to the tool's name, so the cut holds for the real one too. In the
    // example the lead is "2 of 3 ·" and this run is " Bash"; joined, they give the full label
    // again. The `min` keeps `substr` from throwing if the cut lies past the end.
    row.queueLabelTool = row.queueLabel.substr(std::min(cut, row.queueLabel.size()));
    row.queueLabelSpoken = approval.foldedChild ? string("child_ask_label") + ", " + row.queueLabel : row.queueLabel;
    row.alwaysRule = AlwaysAllowRuleLine::line(approval.allowsPersistentApproval, approval.alwaysAllowRule, string);
    // Takes the rule line made just above, so the key's spoken name and the rule shown cannot
    // differ.
    row.alwaysSpoken = AlwaysAllowRuleLine::spokenKey(string("always"), row.alwaysRule);
    row.summary = approvalInlineSummary(approval.toolName, approval.toolDescription, approval.toolInput);
    // One line, cut at its tail: a summary that goes on (a command's later lines, or the command
    // under a description) ends in an ellipsis, so what is cut is never taken for all of it; the
    // details show the rest.
    if (row.summary) row.summary->text = CommandSummary::oneLine(row.summary->text);
    row.details = ToolDetailLayout::make(approval.toolName, approval.toolInput, detailLines, true, string("lines"));
    return row;
}

std::string actionText(const CardAccessibilityActions::Action& action, const TextLookup& string) {
    const std::string text = string(action.key);
    // Only an action that carries an argument is formatted; otherwise the text is returned as it
    // was looked up.
    return action.argument ? L10n::format(text, {*action.argument}) : text;
}

Presentation present(const SessionSnapshot& session, const std::string& sessionId, const Placement& placement,
                     const StoreCore& store, TimePoint now, const TextLookup& string, const PanelStrings& strings) {
    Presentation out;
    out.facts = CardFacts::make(session, placement.isCompletion, placement.isSealed, placement.onJustDonePlate,
                                placement.isJustDone);
    out.border = CardRules::borderColor(session, placement.isPinned);
    out.cowork = session.source == "cowork";
    out.niche = out.facts.asking ? TorvelTheme::wellWarm : TorvelTheme::wellFill;
    out.footLightOpacity = out.facts.asking ? 0.42 : 0.16;
    out.columnWidth = out.cowork ? 96 : 64;

    const std::optional<CardApproval> approval = CardApproval::make(session, sessionId, store.permissions());
    CardContentFacts facts;
    facts.isCompletion = placement.isCompletion;
    if (approval) facts.approvalQueueIndex = approval->queueIndex;
    facts.hasJumpFailure = store.jumpRecords().failures().count(sessionId) > 0;
    // A Codex question the panel can answer needs no hint to answer it in Codex.
    facts.codexQuestionUsable =
        store.services().codexCLIQuestionsController && store.services().codexCLIQuestionsController->hasUsableQuestion(sessionId);
    // `ReminderControls::rungLine` starts from the same key, so the row and its text hang on one
    // condition.
    facts.hasReminderLine = ReminderRules::rungLineKey(session).has_value();
    // This key and the next serve twice: whether they exist helps choose the rows, and further
    // down they name the texts.
    const std::optional<std::string> childTaskWaitHint = store.claudeChildTasks().childTaskWaitHintKey(sessionId);
    const std::optional<std::string> claudeDesktopHint = store.claudeApp().claudechatPermissionAnswerHintKey(sessionId);
    facts.hasClaudeDesktopHint = claudeDesktopHint.has_value();
    facts.hasChildTaskWaitHint = childTaskWaitHint.has_value();
    facts.isOrphanChildTask = store.claudeChildTasks().claudeOrphanChildTasks().contains(sessionId);
    facts.subagentRailMounts = SubagentRail::mounts(subagentCounts(session), session.backgroundTasks.size(),
                                                    out.facts.asking);
    // The content facts must be complete before this call, because the rows it returns decide
    // which texts are filled in below.
    out.rows = CardContentRows::rows(session, facts);

    CardMetaRun::Inputs meta;
    meta.isCompletion = placement.isCompletion;
    meta.drawsStateWord = out.facts.drawsStateWord;
    out.chips = CardMetaRun::chips(session, meta, now, strings);

    // A pending approval is not enough by itself: when the rules leave its row out, no approval
    // texts are made and `approval` stays empty.
    if (approval && has(out.rows, CardContentRow::approval)) out.approval = approvalRow(*approval, string);
    // Hangs on the session's failure itself, not on a chosen row.
    if (session.failure) {
        out.failureText = failureCardDetail(*session.failure);
        const bool seen = session.failureAcknowledged;
        out.failureMarkColor = seen ? TorvelTheme::textSecondary : TorvelTheme::alert;
        // An acknowledged failure turns quiet in both text and mark. Until then the mark keeps the
        // alert color, while the text changes to the plate's variant when the card is in its ask
        // state.
        out.failureColor = seen                ? TorvelTheme::textSecondary
                           : out.facts.askState ? TorvelTheme::alertOnPlate
                                                : TorvelTheme::alert;
    }
    if (has(out.rows, CardContentRow::recalledQuestion)) out.recalledQuestion = CardContentRows::recalledQuestion(session);
    out.askTakesTheLaneBack = CardRules::askTakesTheLaneBack(session, placement.isCompletion, facts.codexQuestionUsable,
                                                             facts.hasClaudeDesktopHint);
    if (has(out.rows, CardContentRow::agentListCaption)) {
        out.agentListCaption = ClaudeAgentListCaption::line(session, string);
        const std::optional<std::string> key = store.claudeAgentListLinks().claudeAgentListAnswerHintKey(sessionId);
        if (key) out.agentListAnswerHint = string(*key);
    }
    // The key is checked beside the row because it is dereferenced inside; the child task hint
    // below follows the same pattern.
    if (has(out.rows, CardContentRow::claudeDesktopHint) && claudeDesktopHint) {
        out.claudeDesktopHint = string(*claudeDesktopHint);
    }
    if (has(out.rows, CardContentRow::childTaskLine) && childTaskWaitHint) {
        out.childTaskWaitHint = string(*childTaskWaitHint);
    }
    // An asking card gets no folder link even if the row was chosen. The tooltip and the spoken
    // label are made only once a destination is found.
    if (has(out.rows, CardContentRow::coworkFolderDoor) && !out.facts.asking) {
        out.coworkFolder = FolderDoors::coworkDestination(session.coworkFolderPaths);
        if (out.coworkFolder) {
            out.coworkFolderTooltip = FolderDoors::coworkTooltip(session.coworkFolderPaths, string);
            out.coworkFolderSpoken = FolderDoors::coworkSpokenLabel(*out.coworkFolder, string);
        }
    }
    // Tied to no row: the door rules alone decide from the session whether there is a folder, and
    // the text follows only if there is.
    out.terminalFolder = FolderDoors::terminalDoorFolder(session);
    if (out.terminalFolder) out.terminalFolderText = FolderDoors::terminalDoorText(*out.terminalFolder, string);
    if (has(out.rows, CardContentRow::cursorQuestion)) out.cursorQuestion = session.cursorPendingQuestion;
    if (has(out.rows, CardContentRow::lastPrompt)) out.lastPrompt = session.lastUserPrompt;
    if (has(out.rows, CardContentRow::messageList)) {
        const bool finished =
            session.status == AgentActivity::finishedFlare || session.status == AgentActivity::idle;
        // The order matters: a limit stall shows the user's own last message whether or not the
        // session is finished. Otherwise a finished session recalls a reply and a running one
        // recalls a prompt.
        out.message = session.limitStall ? latestFromUser(session.recentMessages)
                      : finished         ? CardRecall::recalledReply(session.recentMessages)
                                         : CardRecall::recalledPrompt(session.recentMessages);
        const bool active = !finished;
        // Left empty for a finished session, and while the session waits on a question from
        // Cursor, so that no thinking word stands beside that question.
        if (active && !(session.isWaitingOnQuestion() && session.cursorPendingQuestion)) {
            out.activityIsTool = session.currentTool.has_value();
            // A tool whose description gives no display text falls back to its bare name; with no
            // tool running, the line is the thinking word.
            out.activity = session.currentTool
                               ? ToolLineText::display(session.toolDescription, string).value_or(*session.currentTool)
                               : string("thinking");
        }
    }
    if (has(out.rows, CardContentRow::jumpFailureBanner)) {
        // The banner row must come only with `hasJumpFailure`, since `at` throws when this session
        // has no failure recorded.
        out.jumpFailureSentence = sentence(store.jumpRecords().failures().at(sessionId), strings);
    }
    // Each notice row must imply its field on the session, which is read unchecked. The two share
    // one sentence, so if both rows were chosen the server wait's, written last, would stand.
    if (has(out.rows, CardContentRow::limitStallNotice)) out.noticeSentence = session.limitStall->sentence();
    if (has(out.rows, CardContentRow::serverWaitNotice)) out.noticeSentence = session.serverWait->sentence();

    CardAccessibilityActions::Inputs actions;
    // The tap's, the reminders' and the just-done block's paths exist; priorities, pins, archive and
    // card homes wait for their store sides, so those actions are not offered yet.
    actions.canJump = true;
    actions.remindersAvailable = true;
    actions.tomorrowActionTime = TomorrowActionTime::shared().label(L10n::shared().currentEffectiveLanguage(), now,
                                                                    UsageTimeContext::live(strings));
    actions.needsYou = session.status == AgentActivity::needsInput;
    actions.reminderHasRung = session.reminderHasRung();
    actions.reminderIsSet = session.reminderIsSet();
    actions.canHoldReminder = session.canHoldReminder();
    actions.onJustDonePlate = placement.onJustDonePlate;
    actions.parked = session.parked;
    actions.hasPinKey = placement.pinKey.has_value();
    actions.pinned = placement.isPinned;
    // The rules see the session's full state, but only the kinds named here get through, in the
    // order the rules gave them. A newly supported action must be added to this test, or the card
    // will not offer it.
    for (const auto& action : CardAccessibilityActions::actions(actions)) {
        using Kind = CardAccessibilityActions::Kind;
        if (action.kind == Kind::jumpToTerminal || action.kind == Kind::removeReminder ||
            action.kind == Kind::remindIn30Minutes || action.kind == Kind::remindTomorrow ||
            action.kind == Kind::dismissJustDone) {
            out.accessibilityActions.push_back(action);
        }
    }
    out.doneCircle = PanelPresentation::circle(session, placement.isSealed);
    out.doneTickSeatReserved = session.exitSealed || sessionId == "cowork:vm";
    return out;
}

std::optional<DoneTickPhase> doneTick(PresentedCircle circle, bool isJustDone) {
    // An unfilled circle gives none, which lets `tickPhase` go on to the pointer.
    if (!isFilled(circle)) return std::nullopt;
    return isJustDone ? DoneTickPhase::justDone : DoneTickPhase::done;
}

DoneTickPhase tickPhase(PresentedCircle circle, bool isJustDone, bool cardHovered, bool pointerInSeat,
                        bool previewHover) {
    if (const std::optional<DoneTickPhase> done = doneTick(circle, isJustDone)) return *done;
    // Tested before the card's hover, because both can be true at once and the seat is the nearer
    // target.
    if (pointerInSeat) return DoneTickPhase::pointer;
    return cardHovered || previewHover ? DoneTickPhase::cardHover : DoneTickPhase::rest;
}

std::string tickLabel(PresentedCircle circle, const TextLookup& string) {
    switch (circle) {
    case PresentedCircle::waiting: return string("manual_done_waiting");
    case PresentedCircle::tick:
    case PresentedCircle::seal: return string("tick_marked");
    case PresentedCircle::none:
    // These leave the switch for the label that offers to mark the session done. With no default
    // case, a compiler that checks enum switches can point out a newly added circle.
    case PresentedCircle::ring: break;
    }
    return string("tick_mark_spoken");
}

} // namespace torvel::SessionCardPresentation
