#pragma once

#include "Torvel/Approvals/ApprovalJumpCheck.h"
#include "Torvel/Card/FolderOpener.h"
#include "Torvel/Card/SessionCardPresentation.h"
#include "Torvel/Chrome/DoneMomentLayer.h"
#include "Torvel/Card/Views/SessionCardMenuCatcher.h"
#include "Torvel/Card/Views/SessionCardMenuOpener.h"
#include "Torvel/Card/Views/SessionIdentityLineModel.h"
#include "Torvel/Card/Views/TerminalBadgeModel.h"
#include "Torvel/Jump/JumpFailureBannerModel.h"
#include "Torvel/Jump/JumpPresenter.h"
#include "Torvel/Menus/ReminderMenuModel.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

class AppState;
class ConversationWellModel;
class SubagentProgressModel;

// One session card as its view reads it. It follows the store's cards and permission queue and
// sets a new presentation on every change; presses go back to the store with what the view drew.
class SessionCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The session list makes a card's model.")

    Q_PROPERTY(QString sessionId READ sessionIdForViews CONSTANT)
    Q_PROPERTY(torvel::SessionIdentityLineModel* identityLine READ identityLine CONSTANT)
    Q_PROPERTY(torvel::TerminalBadgeModel* terminalBadge READ terminalBadge CONSTANT)
    // The context menu's host as the card last drew it.
    Q_PROPERTY(torvel::SessionCardMenuCatcher* menuCatcher READ menuCatcher CONSTANT)
    // The card's handle on its menu view for the card's whole life.
    Q_PROPERTY(torvel::SessionCardMenuOpener* menuOpener READ menuOpener CONSTANT)
    Q_PROPERTY(bool menusActive READ menusActive NOTIFY changed)
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY hoveredChanged)
    // What the controls and the highlight draw: the pointer over the card, or a preview's hover.
    Q_PROPERTY(bool hovering READ hovering NOTIFY hoveredChanged)
    // A design preview's still conversation sheet, its frozen well motion ({reveal, turnsInk,
    // dismissInk, recallInk}, null when the well moves) and the seats of its control trio
    // ("trailing", "beforeMeta", "foot") and done tick ("corner", "identityRow"), "" when none.
    Q_PROPERTY(bool previewConversation READ previewConversation NOTIFY changed)
    Q_PROPERTY(QVariant previewMoment READ previewMoment NOTIFY changed)
    Q_PROPERTY(QString previewTrioSeat READ previewTrioSeat NOTIFY changed)
    // Where the card arranges its subagent progress: "underCreatureWithWords" or "inCard".
    Q_PROPERTY(QString subagentPlacement READ subagentPlacement NOTIFY changed)
    Q_PROPERTY(QString previewTickSeat READ previewTickSeat NOTIFY changed)
    Q_PROPERTY(bool showApprovalDetails READ showApprovalDetails NOTIFY changed)
    Q_PROPERTY(bool dwellZoneHovered READ dwellZoneHovered NOTIFY dwellZoneHoveredChanged)

    Q_PROPERTY(QString regime MEMBER regime NOTIFY changed)
    Q_PROPERTY(bool asking MEMBER asking NOTIFY changed)
    Q_PROPERTY(bool askState MEMBER askState NOTIFY changed)
    Q_PROPERTY(bool drawsFace MEMBER drawsFace NOTIFY changed)
    Q_PROPERTY(double horizontalPadding MEMBER horizontalPadding NOTIFY changed)
    Q_PROPERTY(double verticalPadding MEMBER verticalPadding NOTIFY changed)
    Q_PROPERTY(double outerHorizontalPadding MEMBER outerHorizontalPadding NOTIFY changed)
    Q_PROPERTY(double rowSpacing MEMBER rowSpacing NOTIFY changed)
    Q_PROPERTY(QColor borderColor MEMBER borderColor NOTIFY changed)
    Q_PROPERTY(QColor nicheColor MEMBER nicheColor NOTIFY changed)
    Q_PROPERTY(double footLightOpacity MEMBER footLightOpacity NOTIFY changed)
    Q_PROPERTY(double columnWidth MEMBER columnWidth NOTIFY changed)
    Q_PROPERTY(bool cowork MEMBER cowork NOTIFY changed)
    // The creature's seat: {source, status, overlay, sessionKey, projectKey, paneKey, size, justDone,
    // atEaseSeedText}.
    Q_PROPERTY(QVariantMap creature MEMBER creature NOTIFY changed)
    Q_PROPERTY(bool parked MEMBER parked NOTIFY changed)
    Q_PROPERTY(double baseSize MEMBER baseSize NOTIFY changed)
    Q_PROPERTY(double smallSize MEMBER smallSize NOTIFY changed)

    Q_PROPERTY(QStringList rows MEMBER rows NOTIFY changed)
    // The same rows by name, each true, for views that ask whether one is shown.
    Q_PROPERTY(QVariantMap shownRows MEMBER shownRows NOTIFY changed)
    // Each chip: kind, text, color, spokenLabel, tooltip, tabular, weight, fillOpacity, glyph.
    Q_PROPERTY(QVariantList chips MEMBER chips NOTIFY changed)

    Q_PROPERTY(QString approvalQueueLabel MEMBER approvalQueueLabel NOTIFY changed)
    Q_PROPERTY(QString approvalQueueLead MEMBER approvalQueueLead NOTIFY changed)
    Q_PROPERTY(QString approvalQueueTool MEMBER approvalQueueTool NOTIFY changed)
    Q_PROPERTY(QString approvalQueueLabelSpoken MEMBER approvalQueueLabelSpoken NOTIFY changed)
    Q_PROPERTY(bool approvalFoldedChild MEMBER approvalFoldedChild NOTIFY changed)
    Q_PROPERTY(bool approvalHead MEMBER approvalHead NOTIFY changed)
    Q_PROPERTY(bool approvalOffersAlways MEMBER approvalOffersAlways NOTIFY changed)
    Q_PROPERTY(bool approvalPersistenceFailed MEMBER approvalPersistenceFailed NOTIFY changed)
    Q_PROPERTY(QString approvalAlwaysRule MEMBER approvalAlwaysRule NOTIFY changed)
    Q_PROPERTY(QString approvalAlwaysSpoken MEMBER approvalAlwaysSpoken NOTIFY changed)
    Q_PROPERTY(QString approvalPromptId MEMBER approvalPromptId NOTIFY changed)
    Q_PROPERTY(int approvalQueueIndex MEMBER approvalQueueIndex NOTIFY changed)
    Q_PROPERTY(QString approvalSummaryKind MEMBER approvalSummaryKind NOTIFY changed)
    Q_PROPERTY(QString approvalSummaryText MEMBER approvalSummaryText NOTIFY changed)
    // The details row: the tool's input as the approvals' detail view draws it.
    Q_PROPERTY(QVariantList approvalDetailLines MEMBER approvalDetailLines NOTIFY changed)
    Q_PROPERTY(double approvalDetailSpacing MEMBER approvalDetailSpacing NOTIFY changed)

    Q_PROPERTY(QString failureText MEMBER failureText NOTIFY changed)
    Q_PROPERTY(QColor failureColor MEMBER failureColor NOTIFY changed)
    Q_PROPERTY(QColor failureMarkColor MEMBER failureMarkColor NOTIFY changed)
    Q_PROPERTY(QString recalledQuestion MEMBER recalledQuestion NOTIFY changed)
    Q_PROPERTY(bool askTakesTheLaneBack MEMBER askTakesTheLaneBack NOTIFY changed)
    Q_PROPERTY(QString agentListCaption MEMBER agentListCaption NOTIFY changed)
    Q_PROPERTY(QString agentListAnswerHint MEMBER agentListAnswerHint NOTIFY changed)
    Q_PROPERTY(QString claudeDesktopHint MEMBER claudeDesktopHint NOTIFY changed)
    Q_PROPERTY(QString childTaskWaitHint MEMBER childTaskWaitHint NOTIFY changed)
    // The Cowork link row's folder, empty while the row shows nothing.
    Q_PROPERTY(QString coworkFolder MEMBER coworkFolder NOTIFY changed)
    Q_PROPERTY(QString coworkFolderTooltip MEMBER coworkFolderTooltip NOTIFY changed)
    Q_PROPERTY(QString coworkFolderSpoken MEMBER coworkFolderSpoken NOTIFY changed)
    // The rail's terminal door, empty while its seat stays empty, and its "Open <folder>" text.
    Q_PROPERTY(QString terminalFolder MEMBER terminalFolder NOTIFY changed)
    Q_PROPERTY(QString terminalFolderText MEMBER terminalFolderText NOTIFY changed)
    // The pin seat: a pin for a card the list gave a pin key, pinned while the panel's pins hold it.
    Q_PROPERTY(bool hasPinKey MEMBER hasPinKey NOTIFY changed)
    Q_PROPERTY(bool pinned MEMBER pinned NOTIFY changed)
    Q_PROPERTY(QString cursorQuestion MEMBER cursorQuestion NOTIFY changed)
    Q_PROPERTY(QString lastPrompt MEMBER lastPrompt NOTIFY changed)
    Q_PROPERTY(QString messageText MEMBER messageText NOTIFY changed)
    Q_PROPERTY(bool messageIsUser MEMBER messageIsUser NOTIFY changed)
    // Most lines of a recalled reply, 0 for no limit.
    Q_PROPERTY(int aiLineLimit MEMBER aiLineLimit NOTIFY changed)
    Q_PROPERTY(QString activity MEMBER activity NOTIFY changed)
    Q_PROPERTY(bool activityIsTool MEMBER activityIsTool NOTIFY changed)
    Q_PROPERTY(QString noticeSentence MEMBER noticeSentence NOTIFY changed)
    Q_PROPERTY(torvel::JumpFailureBannerModel* jumpFailureBanner MEMBER jumpFailureBannerModel CONSTANT)
    Q_PROPERTY(QStringList accessibilityActions MEMBER accessibilityActions NOTIFY changed)
    // The done tick: its circle ("none", "ring", "waiting", "tick", "seal"), its phase ("rest",
    // "cardHover", "pointer", "justDone", "done") and spoken label; a reserved seat shows no tick.
    Q_PROPERTY(QString doneCircle MEMBER doneCircle NOTIFY changed)
    Q_PROPERTY(QString doneTickPhase READ doneTickPhase NOTIFY tickPhaseChanged)
    Q_PROPERTY(QString doneTickLabel MEMBER doneTickLabel NOTIFY changed)
    Q_PROPERTY(bool doneTickSeatReserved MEMBER doneTickSeatReserved NOTIFY changed)
    Q_PROPERTY(bool tickPointerInSeat READ tickPointerInSeat WRITE setTickPointerInSeat NOTIFY tickPhaseChanged)
    // Grows by one on each fresh manual mark; each change plays the draw-in, the pop and the burst.
    Q_PROPERTY(int manualDoneBurst READ manualDoneBurst NOTIFY manualDoneBurstChanged)
    // The rename popover, opened from the card's menu.
    Q_PROPERTY(bool renamePopoverShown READ renamePopoverShown NOTIFY renamePopoverShownChanged)
    Q_PROPERTY(QString renameDraft READ renameDraft NOTIFY renamePopoverShownChanged)
    // The account tag: its words, its spoken form, and which seat shows it.
    Q_PROPERTY(QString accountLocal MEMBER accountLocal NOTIFY changed)
    Q_PROPERTY(QString accountDomain MEMBER accountDomain NOTIFY changed)
    Q_PROPERTY(QString accountTagSpoken MEMBER accountTagSpoken NOTIFY changed)
    Q_PROPERTY(QString accountEyebrow MEMBER accountEyebrow NOTIFY changed)
    Q_PROPERTY(bool accountTagUnderCreature MEMBER accountTagUnderCreature NOTIFY changed)
    Q_PROPERTY(bool accountTagBesideWell MEMBER accountTagBesideWell NOTIFY changed)
    // The conversation well: whether the card has one, its model (a `ConversationWellModel`) and
    // the shared preview centre that opens it.
    Q_PROPERTY(bool conversationEligible MEMBER conversationEligible NOTIFY changed)
    Q_PROPERTY(bool conversationOpen READ conversationOpen NOTIFY conversationChanged)
    Q_PROPERTY(QObject* conversationWell READ conversationWell CONSTANT)
    Q_PROPERTY(QObject* conversationCenter READ conversationCenter CONSTANT)
    // The subagent progress strip's model (a `SubagentProgressModel`).
    Q_PROPERTY(QObject* subagentProgress READ subagentProgress CONSTANT)
    // The done moment's three lights now; each is 0 while the moment is not live.
    Q_PROPERTY(double doneGlow READ doneGlow NOTIFY doneMomentChanged)
    Q_PROPERTY(double doneEdgeGlow READ doneEdgeGlow NOTIFY doneMomentChanged)
    Q_PROPERTY(double doneFootGlow READ doneFootGlow NOTIFY doneMomentChanged)
    // True while a moment plays, so the view asks for its next frame.
    Q_PROPERTY(bool doneMomentRunning READ doneMomentRunning NOTIFY doneMomentChanged)
    // Counts the failure shakes asked for; the view shakes once per step.
    Q_PROPERTY(int shakeCount READ shakeCount NOTIFY shakeRequested)

    // The reminder clock and its remove cross, the rung line and the time popover's fields.
    Q_PROPERTY(bool canHoldReminder MEMBER canHoldReminder NOTIFY changed)
    Q_PROPERTY(bool reminderIsSet MEMBER reminderIsSet NOTIFY changed)
    Q_PROPERTY(bool reminderHasRung MEMBER reminderHasRung NOTIFY changed)
    // The remove cross takes the state seat once the reminder rang, unless the session waits for
    // the user, whose dismiss button sits there.
    Q_PROPERTY(bool showsRemoveReminder MEMBER showsRemoveReminder NOTIFY changed)
    // The cross of a card seated in the just-done block.
    Q_PROPERTY(bool showsDismissJustDone MEMBER showsDismissJustDone NOTIFY changed)
    // The cross that lets a waiting session go without answering it.
    Q_PROPERTY(bool showsDismissNeedsYou MEMBER showsDismissNeedsYou NOTIFY changed)
    Q_PROPERTY(QString reminderSeatTip MEMBER reminderSeatTip NOTIFY changed)
    Q_PROPERTY(QString reminderRowLine MEMBER reminderRowLine NOTIFY changed)
    Q_PROPERTY(bool reminderTimeShown READ reminderTimeShown NOTIFY reminderTimeChanged)
    Q_PROPERTY(bool reminderTwelveHourClock MEMBER reminderTwelveHourClock NOTIFY reminderTimeChanged)
    Q_PROPERTY(QString reminderHour MEMBER reminderHour NOTIFY reminderTimeChanged)
    Q_PROPERTY(QString reminderMinute MEMBER reminderMinute NOTIFY reminderTimeChanged)
    Q_PROPERTY(bool reminderIsPM MEMBER reminderIsPM NOTIFY reminderTimeChanged)
    Q_PROPERTY(int reminderDayOffset MEMBER reminderDayOffset NOTIFY reminderTimeChanged)

public:
    // A model on its own follows the store's signals itself; the list's models are refreshed by
    // their owner, which follows the store once for all of them.
    enum class Following { store, owner };

    SessionCardModel(AppState& store, std::string sessionId, SessionCardPresentation::Placement placement,
                     QObject* parent = nullptr, Following following = Following::store);
    // A card that goes while its menu is open no longer holds its session engaged.
    ~SessionCardModel() override;

    // Where the list placed the card; a new placement redraws it.
    void setPlacement(SessionCardPresentation::Placement placement);
    // The owner's word that the store's cards, asks or jump failures changed.
    void storeChanged() { refresh(); }
    // The presenter a tap jumps with; the app's own by default.
    JumpPresenter jumpPresenter = JumpPresenter::standIn();
    // When the user asked the panel to fold after a jump, whether the jump landed: the panel folds,
    // or the card sounds the error and shakes.
    ApprovalJumpCheck jumpValidationTask;
    std::function<void(const std::string& name)> playSound;
    int shakeCount() const { return shakes; }

    SessionIdentityLineModel* identityLine() const { return identityLineModel; }
    bool menusActive() const { return placement.menusActive; }
    TerminalBadgeModel* terminalBadge() const { return terminalBadgeModel; }
    SessionCardMenuCatcher* menuCatcher() const { return menuCatcherObject; }
    SessionCardMenuOpener* menuOpener() const { return menuOpenerObject; }
    bool hovered() const { return hoverState; }
    bool hovering() const { return hoverState || placement.previewHover; }
    bool previewConversation() const { return placement.previewConversation; }
    QVariant previewMoment() const;
    QString previewTrioSeat() const;
    QString subagentPlacement() const;
    QString previewTickSeat() const;
    void setHovered(bool hovered);
    bool showApprovalDetails() const { return showApprovalDetailsValue; }
    bool dwellZoneHovered() const { return dwellZoneHoveredValue; }
    // The pointer moved inside the card, at a point of the card's own space, with the frames of
    // the identity row and its control run in that space. While the "conversationWellHover"
    // setting is on, every change of whether it rests in the dwell zone is reported through
    // `dwellHover`.
    // The frames are in the card's own space; the lane and the well count only while the well is open.
    Q_INVOKABLE void pointerMoved(double x, double y, const QRectF& dwellRowFrame, const QRectF& dwellRunFrame,
                                  const QRectF& dwellLaneFrame = {}, const QRectF& dwellWellFrame = {});

    // A decision button of the approval rows, with the prompt id and queue place the row was drawn
    // with; "allowOnce", "always" or "deny". The store decides whether it still applies.
    Q_INVOKABLE bool answerApproval(const QString& decision, const QString& promptId, int queueIndex);
    Q_INVOKABLE void toggleApprovalDetails();
    // The identity row's disclosure: opens the card's conversation preview, or closes it.
    Q_INVOKABLE void toggleConversation();
    // The done moment's lights at the store's clock.
    Q_INVOKABLE void advanceDoneMoment();
    double doneGlow() const { return momentLights[0]; }
    double doneEdgeGlow() const { return momentLights[1]; }
    double doneFootGlow() const { return momentLights[2]; }
    bool doneMomentRunning() const { return momentRunning; }
    Q_INVOKABLE void handleSessionClick();
    // The priority toggle: parks an unparked session, unparks a parked one.
    Q_INVOKABLE void togglePriority();
    // The jump-failure banner's dismiss: this card's failure only.
    // The named accessibility action at its place in `accessibilityActions`.
    Q_INVOKABLE void runAccessibilityAction(int index);

    // The reminder menu as it would open now, and what choosing one of its rows does.
    ReminderMenuModel reminderMenuModel() const;
    void chooseReminderRow(const ReminderMenuModel::Row& row);
    // The clock's click: pops the reminder menu at the pointer on the next turn.
    Q_INVOKABLE void presentReminderMenu();
    // The remove cross.
    Q_INVOKABLE void removeReminder();
    Q_INVOKABLE void dismissJustDone();
    Q_INVOKABLE void dismissNeedsYou();
    // The Cowork link row's click: opens the task's first folder in the file browser.
    Q_INVOKABLE void openCoworkFolder();
    // The rail's terminal door: opens the session's working folder in the file browser.
    Q_INVOKABLE void openTerminalFolder();
    // The pin seat and the menu's pin: pins or unpins every card of the card's pin key.
    Q_INVOKABLE void togglePin();
    // The file browser the folder doors open with; the desktop's by default.
    FolderOpener* folderOpener = &FolderOpener::desktop();
    // The archive box of the control run: archives the card, which then offers undo.
    Q_INVOKABLE void archive();
    bool reminderTimeShown() const { return reminderTimeShownValue; }
    // The popover's Set: a time that does not read keeps it open with its fields.
    Q_INVOKABLE void commitReminderTime();
    // Escape, or a click outside the popover.
    Q_INVOKABLE void cancelReminderTime();
    // A click on the done tick: a seal is vetoed, any other circle toggled by hand; only a fresh
    // mark of an open ring plays the burst.
    Q_INVOKABLE void pressDoneTick();
    QString doneTickPhase() const;
    bool tickPointerInSeat() const { return tickPointerInSeatValue; }
    void setTickPointerInSeat(bool inSeat);
    int manualDoneBurst() const { return manualDoneBurstValue; }

    // The menu's rename: seeds the draft with the title the card shows and opens the popover.
    Q_INVOKABLE void beginRename();
    // The popover's Return: closes it and hands the name to the store as typed.
    Q_INVOKABLE void commitRename(const QString& name);
    // Escape, or a press outside the popover.
    Q_INVOKABLE void cancelRename();
    bool renamePopoverShown() const { return renameShown; }
    QString renameDraft() const { return renameDraftValue; }

    bool conversationOpen() const;
    QObject* conversationWell() const;
    QObject* conversationCenter() const;
    QObject* subagentProgress() const;

Q_SIGNALS:
    void changed();
    void hoveredChanged();
    void dwellZoneHoveredChanged();
    void doneMomentChanged();
    void reminderTimeChanged();
    void tickPhaseChanged();
    void manualDoneBurstChanged();
    void renamePopoverShownChanged();
    void conversationChanged();
    // For the conversation preview centre: the pointer entered or left the card's dwell zone.
    void dwellHover(bool entered, bool eligible);
    void shakeRequested();

private:
    void refresh();
    void togglePinKey(const std::string& key);
    // What the card shows of the panel's arrangement: its pin key and whether it is pinned.
    struct PinFacts {
        std::optional<std::string> key;
        bool pinned = false;
        bool operator==(const PinFacts&) const = default;
    };
    PinFacts pinFacts() const;
    bool seatPinned() const;
    // Another card's move in the arrangement leaves this one as it stands.
    void organizationChanged();
    PinFacts shownPinFacts;
    void jumpLanded();
    void jumpMissed();
    QString sessionIdForViews() const { return QString::fromStdString(sessionId); }
    int shakes = 0;
    void openReminderTime();
    void hideReminderTime(bool byItsVerb, bool byUnmount);

    QPointer<AppState> store;
    std::string sessionId;
    SessionCardPresentation::Placement placement;
    SessionIdentityLineModel* identityLineModel = nullptr;
    TerminalBadgeModel* terminalBadgeModel = nullptr;
    SessionCardMenuCatcher* menuCatcherObject = nullptr;
    SessionCardMenuOpener* menuOpenerObject = nullptr;
    SessionCardMenuHost menuHost(const SessionSnapshot& session);
    bool hoverState = false;
    bool showApprovalDetailsValue = false;
    bool dwellZoneHoveredValue = false;
    bool previewEligible = false;
    // The settings that add to the identity row; the card keeps the ones it last drew by.
    struct IdentitySwitches {
        bool developerDetails = false;
        bool sessionEnvironment = false;
        bool operator==(const IdentitySwitches&) const = default;
    };
    static IdentitySwitches identitySwitches();
    IdentitySwitches shownIdentitySwitches;
    // Their observations, which end with the card.
    std::vector<UserDefaults::Observation> settingObservations;
    void setDwellZoneHovered(bool inside, bool report);
    void setRenameShown(bool shown);
    std::vector<CardAccessibilityActions::Action> actions;

    QString regime;
    bool asking = false;
    bool askState = false;
    bool drawsFace = true;
    double horizontalPadding = 13;
    double verticalPadding = 8;
    double outerHorizontalPadding = 6;
    double rowSpacing = 3;
    QColor borderColor;
    QColor nicheColor;
    double footLightOpacity = 0.16;
    double columnWidth = 64;
    bool cowork = false;
    QVariantMap creature;
    bool parked = false;
    double baseSize = 11;
    double smallSize = 10;
    QStringList rows;
    QVariantMap shownRows;
    QVariantList chips;
    QString approvalQueueLabel;
    QString approvalQueueLead;
    QString approvalQueueTool;
    QString approvalQueueLabelSpoken;
    bool approvalFoldedChild = false;
    bool approvalHead = false;
    bool approvalOffersAlways = false;
    bool approvalPersistenceFailed = false;
    QString approvalAlwaysRule;
    QString approvalAlwaysSpoken;
    QString approvalPromptId;
    int approvalQueueIndex = -1;
    QString approvalSummaryKind;
    QString approvalSummaryText;
    QVariantList approvalDetailLines;
    double approvalDetailSpacing = 2;
    QString failureText;
    QColor failureColor;
    QColor failureMarkColor;
    QString recalledQuestion;
    bool askTakesTheLaneBack = false;
    QString agentListCaption;
    QString agentListAnswerHint;
    QString claudeDesktopHint;
    QString childTaskWaitHint;
    QString coworkFolder;
    QString coworkFolderTooltip;
    QString coworkFolderSpoken;
    QString terminalFolder;
    QString terminalFolderText;
    bool hasPinKey = false;
    bool pinned = false;
    QString cursorQuestion;
    QString lastPrompt;
    QString messageText;
    bool messageIsUser = false;
    int aiLineLimit = 1;
    QString activity;
    bool activityIsTool = false;
    QString noticeSentence;
    JumpFailureBannerModel* jumpFailureBannerModel = nullptr;
    QStringList accessibilityActions;
    PresentedCircle circle = PresentedCircle::none;
    bool isJustDone = false;
    QString doneCircle;
    QString doneTickLabel;
    bool doneTickSeatReserved = false;
    bool tickPointerInSeatValue = false;
    int manualDoneBurstValue = 0;
    bool renameShown = false;
    QString renameDraftValue;
    QString accountLocal;
    QString accountDomain;
    QString accountTagSpoken;
    QString accountEyebrow;
    bool accountTagUnderCreature = false;
    bool accountTagBesideWell = false;
    bool conversationEligible = false;
    std::optional<SessionSnapshot> lastSession;
    ConversationWellModel* wellModel = nullptr;
    SubagentProgressModel* progressModel = nullptr;
    // Glow, edge and foot light, in that order.
    std::array<DoneMomentLayer, 3> momentLayers;
    std::array<double, 3> momentLights{};
    bool momentLive = false;
    bool momentRunning = false;
    bool canHoldReminder = false;
    bool reminderIsSet = false;
    bool reminderHasRung = false;
    bool showsRemoveReminder = false;
    bool showsDismissJustDone = false;
    bool showsDismissNeedsYou = false;
    QString reminderSeatTip;
    QString reminderRowLine;
    bool reminderTimeShownValue = false;
    bool reminderTwelveHourClock = false;
    QString reminderHour;
    QString reminderMinute;
    bool reminderIsPM = false;
    int reminderDayOffset = 0;
};

} // namespace torvel
