/*
 * Turns one session of the store into the plain values its card's views bind to, and carries the
 * card's gestures back to the store. A gesture calls one of the store's services; when the store
 * signals a change, `refresh` looks the session up by id, computes its presentation and copies it
 * into the fields before it emits `changed`. The store or the session may be gone at any call, so
 * methods that need them return early. Menus and popovers are reported to the store as they open
 * and close, and the destructor reports the closing for a card that goes away.
 */
#include "Torvel/Card/Views/SessionCardModel.h"

#include "Torvel/Approvals/ToolDetailViewLines.h"
#include "Torvel/Card/FolderDoors.h"
#include "Torvel/Card/ReminderControls.h"
#include "Torvel/Card/ReminderTimePopover.h"
#include "Torvel/Creatures/CreatureSeatFacts.h"
#include "Torvel/Done/CardEngagement.h"
#include "Torvel/Done/Reminders.h"
#include "Torvel/Done/SoundManager.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/L10n/L10nPanelStrings.h"
#include "Torvel/List/Conversation/ConversationPreviewCenter.h"
#include "Torvel/List/Conversation/ConversationWellModel.h"
#include "Torvel/List/Progress/SubagentProgressModel.h"
#include "Torvel/Liveness/Liveness.h"
#include "Torvel/Menus/ReminderMenuBuilder.h"
#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Organization/PanelOrganization.h"
#include "Torvel/Settings/SettingsManager.h"
#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Asks/QuestionBarNames.h"
#include "Torvel/Store/Cards/Archive.h"
#include "Torvel/Store/Cards/CardActions.h"
#include "Torvel/Store/Cards/ManualDone.h"
#include "Torvel/Store/Cards/Placement.h"
#include "Torvel/Store/Cards/SessionNames.h"
#include "Torvel/Store/Completion/JustDoneCards.h"
#include "Torvel/Store/Popovers/Popovers.h"
#include "Torvel/Store/StoreServices.h"
#include "Torvel/Usage/UsageUpkeep.h"
#include "TorvelCore/Approvals/JumpCheckPlan.h"
#include "TorvelCore/Card/DwellZone.h"
#include "TorvelCore/Creatures/Casting/CreatureProjectKeys.h"
#include "TorvelCore/Organization/Grouping/PanelGrouping.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace torvel {

namespace {

QColor qColor(const ThemeColor& color) { return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha); }
QString qString(const std::string& text) { return QString::fromStdString(text); }

// A missing entry gives nullopt, while an entry that holds an empty string still counts as found.
std::optional<std::string> entryOf(const std::map<std::string, std::string>& names, const std::string& sessionId) {
    const auto found = names.find(sessionId);
    return found == names.end() ? std::nullopt : std::optional(found->second);
}

QString chipKind(CardChip::Kind kind) {
    // There is no default case, so a compiler that checks enum switches can point out a new kind
    // that has no name here. A value outside the enum gives an empty string.
    switch (kind) {
    case CardChip::Kind::priorityMark: return QStringLiteral("priorityMark");
    case CardChip::Kind::coworkActive: return QStringLiteral("coworkActive");
    case CardChip::Kind::coworkModel: return QStringLiteral("coworkModel");
    case CardChip::Kind::coworkModelPlaceholder: return QStringLiteral("coworkModelPlaceholder");
    case CardChip::Kind::terminalModel: return QStringLiteral("terminalModel");
    case CardChip::Kind::coworkAsk: return QStringLiteral("coworkAsk");
    case CardChip::Kind::remoteHost: return QStringLiteral("remoteHost");
    case CardChip::Kind::interrupted: return QStringLiteral("interrupted");
    case CardChip::Kind::yolo: return QStringLiteral("yolo");
    case CardChip::Kind::clock: return QStringLiteral("clock");
    case CardChip::Kind::terminalBadge: return QStringLiteral("terminalBadge");
    }
    return {};
}

QString circleName(PresentedCircle circle) {
    switch (circle) {
    case PresentedCircle::none: return QStringLiteral("none");
    case PresentedCircle::ring: return QStringLiteral("ring");
    case PresentedCircle::waiting: return QStringLiteral("waiting");
    case PresentedCircle::tick: return QStringLiteral("tick");
    // The seal shares the final return with values outside the enum, so the views get a name in
    // either case.
    case PresentedCircle::seal: break;
    }
    return QStringLiteral("seal");
}

// Sets the same keys for each chip, with an empty string where a value is absent, so a view can
// read any of them without first asking whether it exists.
QVariantMap chipForViews(const CardChip& chip, const std::string& source) {
    QVariantMap out;
    out[QStringLiteral("kind")] = chipKind(chip.kind);
    out[QStringLiteral("text")] = qString(chip.text);
    out[QStringLiteral("color")] = qColor(chip.color);
    out[QStringLiteral("spokenLabel")] = qString(chip.spokenLabel.value_or(std::string()));
    out[QStringLiteral("tooltip")] = qString(chip.tooltip.value_or(std::string()));
    out[QStringLiteral("tabular")] = chip.tabular;
    out[QStringLiteral("weight")] = chip.semibold ? QStringLiteral("semibold") : QStringLiteral("medium");
    out[QStringLiteral("fillOpacity")] = chip.fillOpacity;
    // At most one of the three image keys is filled, since each tests the glyph for a different
    // value. A chip with the `sourceBrand` glyph leaves the first two empty and carries the
    // session's source in `brandImage`.
    out[QStringLiteral("systemImage")] =
        chip.glyph == CardChip::Glyph::questionMark ? QStringLiteral("questionmark") : QString();
    out[QStringLiteral("image")] = chip.glyph == CardChip::Glyph::sunburst ? QStringLiteral("claudeSunburst") : QString();
    out[QStringLiteral("brandImage")] = chip.glyph == CardChip::Glyph::sourceBrand ? qString(source) : QString();
    return out;
}

} // namespace

// `sessionId` and `placement` are moved into the members, so the code below must read them through
// `this->`. Members are initialised in the order of their declaration, so `placement` has to be
// declared before `momentLayers`, which take their token from it. The child models have this
// object as parent and are destroyed with it.
SessionCardModel::SessionCardModel(AppState& store, std::string sessionId,
                                   SessionCardPresentation::Placement placement, QObject* parent,
                                   Following following)
    : QObject(parent),
      store(&store),
      sessionId(std::move(sessionId)),
      placement(std::move(placement)),
      identityLineModel(new SessionIdentityLineModel(this)),
      terminalBadgeModel(new TerminalBadgeModel(this)),
      menuCatcherObject(new SessionCardMenuCatcher(this)),
      menuOpenerObject(new SessionCardMenuOpener(this)),
      wellModel(new ConversationWellModel(this)),
      progressModel(new SubagentProgressModel(this)),
      momentLayers{DoneMomentLayer(DoneMomentPartKind::glow, this->placement.doneMomentToken),
                   DoneMomentLayer(DoneMomentPartKind::edge, this->placement.doneMomentToken),
                   DoneMomentLayer(DoneMomentPartKind::footLight, this->placement.doneMomentToken)} {
    // Must be in place before a menu view gets the catcher, because the view registers itself with
    // the opener it finds there.
    menuCatcherObject->setOpener(menuOpenerObject);
    // This size is only a start; `refresh` gives the banner the content font size.
    jumpFailureBannerModel = new JumpFailureBannerModel(&store, this->sessionId, baseSize, this);
    // Otherwise the card ignores these store signals. It is drawn once at the end of the
    // constructor and again when its placement, the language, its pins or an identity switch
    // changes.
    if (following == Following::store) {
        connect(&store, &AppState::sessionsChanged, this, &SessionCardModel::refresh);
        connect(&store, &AppState::permissionQueueChanged, this, &SessionCardModel::refresh);
        connect(&store, &AppState::jumpFailuresChanged, this, &SessionCardModel::refresh);
        // Whether the panel can answer a Codex question decides the card's hint.
        connect(&store, &AppState::codexCLIQuestionsChanged, this, &SessionCardModel::refresh);
        // The ask row names the card's herdr workspace.
        connect(&store, &AppState::sessionWorkspaceLabelsChanged, this, &SessionCardModel::refresh);
    }
    // What the identity row shows beside the title. A write may come from any thread, and the
    // defaults' own registration writes too, so the card looks again on its own turn and redraws
    // only when a switch it drew by changed.
    for (const char* key : {"showDeveloperDetails", "showSessionEnvironment"}) {
        // The queued call runs on the model's own thread, and Qt drops it if the model is
        // destroyed first. Comparing with the switches of the last `refresh` also folds repeated
        // writes together: after two quick writes the first call redraws and the second finds no
        // difference.
        settingObservations.push_back(SettingsStore::defaults()->observe(key, [this](const auto&) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (identitySwitches() != shownIdentitySwitches) refresh();
                },
                Qt::QueuedConnection);
        }));
    }
    // Pins feed the card's menu; homes are read when the menu opens.
    connect(&store.panelArrangement(), &PanelArrangement::organizationChanged, this, &SessionCardModel::organizationChanged);
    // Texts are resolved to finished strings during `refresh`, so a new language shows only after
    // a full pass.
    connect(&L10n::shared(), &L10n::languageChanged, this, &SessionCardModel::refresh);
    ConversationPreviewCenter& center = ConversationPreviewCenter::shared();
    connect(&center, &ConversationPreviewCenter::openSessionIdChanged, this, &SessionCardModel::conversationChanged);
    // The model is the sender, so Qt cuts this connection when it is destroyed and the captured
    // `this` is not used after that.
    connect(this, &SessionCardModel::dwellHover, &center, [this](bool entered, bool eligible) {
        ConversationPreviewCenter::shared().hover(this->sessionId, entered, eligible);
    });
    // Paired with `cardDisappeared` in the destructor.
    center.cardAppeared(this->sessionId);
    playSound = [](const std::string& name) { SoundManager::shared().preview(name); };
    jumpValidationTask.landed = [this] { jumpLanded(); };
    jumpValidationTask.missed = [this] { jumpMissed(); };
    // Comes last because it writes into the child models made above, the banner and the menu's
    // catcher among them.
    refresh();
}

// The reminder popover comes before the store check because `hideReminderTime` makes that check
// itself and reports only a popover that was shown. The two menus and the rename popover are
// reported closed whether or not they were open.
SessionCardModel::~SessionCardModel() {
    ConversationPreviewCenter::shared().cardDisappeared(sessionId);
    hideReminderTime(false, true);
    if (!store) return;
    store->cardEngagement().cardMenu(CardMenu::clock(sessionId), false);
    store->cardEngagement().cardMenu(CardMenu::context(sessionId), false);
    // A card that goes away closes its popovers by unmounting, which is no reason to fold the island.
    store->popovers().panelPopoverDidClose(PanelPopover::rename(sessionId), false, true);
}

// Both comparisons need the old placement, so they are prepared before the move. `refresh` cannot
// notice a change of `previewConversation` by itself: when it goes from false to true, `refresh`
// already sees the new placement and finds the conversation open before and after. Only this
// method has seen it closed, and so it emits the signal.
void SessionCardModel::setPlacement(SessionCardPresentation::Placement newPlacement) {
    const bool hoverMoved = newPlacement.previewHover != placement.previewHover;
    const bool wasOpen = conversationOpen();
    placement = std::move(newPlacement);
    refresh();
    if (hoverMoved) Q_EMIT hoveredChanged();
    if (conversationOpen() != wasOpen) Q_EMIT conversationChanged();
}

// Without a preview moment the result is an invalid QVariant, which QML sees as undefined. A view
// can so tell it from a moment whose values are all zero.
QVariant SessionCardModel::previewMoment() const {
    if (!placement.previewMoment) return {};
    const WellMotion& moment = *placement.previewMoment;
    return QVariantMap{{QStringLiteral("reveal"), moment.reveal},
                       {QStringLiteral("turnsInk"), moment.turnsInk},
                       {QStringLiteral("dismissInk"), moment.dismissInk},
                       {QStringLiteral("recallInk"), moment.recallInk}};
}

QString SessionCardModel::previewTrioSeat() const {
    // An empty string says that no seat is forced, which keeps it apart from the three named
    // seats.
    if (!placement.previewTrioSeat) return {};
    switch (*placement.previewTrioSeat) {
    case TrioSeatPreview::trailing: return QStringLiteral("trailing");
    case TrioSeatPreview::beforeMeta: return QStringLiteral("beforeMeta");
    case TrioSeatPreview::foot: break;
    }
    return QStringLiteral("foot");
}

QString SessionCardModel::subagentPlacement() const {
    return placement.subagentPlacement == SubagentPlacement::inCard ? QStringLiteral("inCard")
                                                                    : QStringLiteral("underCreatureWithWords");
}

QString SessionCardModel::previewTickSeat() const {
    if (!placement.previewTickSeat) return {};
    return *placement.previewTickSeat == TickSeatPreview::corner ? QStringLiteral("corner")
                                                                 : QStringLiteral("identityRow");
}

namespace {

bool wellHoverOn() { return SettingsStore::defaults()->boolForKey("conversationWellHover"); }

DwellZone::Rect zoneRect(const QRectF& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

} // namespace

// The zone test stands outside the change test, so it runs on each report that the pointer is
// away. If the hover setting was switched off while the pointer was in the zone, the flag is still
// cleared and its change signalled, but `dwellHover` is not emitted.
void SessionCardModel::setHovered(bool hovered) {
    if (hoverState != hovered) {
        hoverState = hovered;
        // A closed card that finished under the pointer keeps its place until the pointer leaves.
        if (store) store->noteJustDonePointer(QString::fromStdString(sessionId), hovered);
        Q_EMIT hoveredChanged();
        // The tick's phase is worked out from the hover state, so it may have changed too.
        Q_EMIT tickPhaseChanged();
    }
    // Each entry into the zone is followed by one leave, at the latest when the pointer leaves the card.
    if (!hovered && dwellZoneHoveredValue) setDwellZoneHovered(false, wellHoverOn());
}

// The point and the four frames must share one coordinate space, as nothing is mapped here. Only
// crossing the zone's border has an effect: ten moves inside it after the first give no further
// signal.
void SessionCardModel::pointerMoved(double x, double y, const QRectF& dwellRowFrame, const QRectF& dwellRunFrame,
                                    const QRectF& dwellLaneFrame, const QRectF& dwellWellFrame) {
    if (!wellHoverOn()) return;
    const DwellZone zone{zoneRect(dwellRowFrame), zoneRect(dwellRunFrame), zoneRect(dwellLaneFrame),
                         zoneRect(dwellWellFrame)};
    // Whether the conversation is open goes into the test, so the same point can be judged
    // differently once it opens.
    const bool inside = zone.contains({x, y}, conversationOpen());
    if (inside != dwellZoneHoveredValue) setDwellZoneHovered(inside, true);
}

// The flag is set before the signals, so a handler that reads it gets the new state. `dwellHover`
// also carries the eligibility of this moment, because the center is told of both together.
void SessionCardModel::setDwellZoneHovered(bool inside, bool report) {
    dwellZoneHoveredValue = inside;
    Q_EMIT dwellZoneHoveredChanged();
    if (report) Q_EMIT dwellHover(inside, previewEligible);
}

bool SessionCardModel::answerApproval(const QString& decision, const QString& promptId, int queueIndex) {
    return store && store->answerCardApproval(decision, promptId, queueIndex);
}

// Moves the glow, the edge and the foot light on by one step. One clock reading serves them all,
// so they stay in step with each other. Each layer first observes the placement's token and then
// gives the time to draw, and where `drawsLight` says no its light is 0.
void SessionCardModel::advanceDoneMoment() {
    if (!store) return;
    const TimePoint now = store->statusEngine().clock().read();
    bool running = false;
    for (std::size_t part = 0; part < momentLayers.size(); ++part) {
        DoneMomentLayer& layer = momentLayers[part];
        layer.observeToken(placement.doneMomentToken, now);
        const double time = layer.timeToDraw(placement.previewDoneMoment, now);
        momentLights[part] = DoneMomentLayer::drawsLight(momentLive, placement.previewDoneMoment) ? layer.intensity(time) : 0;
        // One unfinished layer is enough to keep the moment running. A previewed moment stands
        // still and does not count, nor does one that is not live. The comparison is strict, so a
        // layer whose time equals the duration has finished.
        running = running || (!placement.previewDoneMoment && momentLive && time < DoneMomentLayer::duration);
    }
    momentRunning = running;
    Q_EMIT doneMomentChanged();
}

void SessionCardModel::toggleApprovalDetails() {
    // Kept by the card alone: `refresh` does not touch it, so opened details stay open when the
    // session changes.
    showApprovalDetailsValue = !showApprovalDetailsValue;
    Q_EMIT changed();
}

// Hands the store a presenter that wraps the card's own and notes the outcome. If the store makes
// no jump, `jumped` stays empty and a check still running for an earlier jump goes on undisturbed.
void SessionCardModel::handleSessionClick() {
    if (!store) return;
    // The store decides whether the tap jumps; the card watches the outcome of a jump it made.
    std::optional<std::pair<JumpOutcome, SessionSnapshot>> jumped;
    // Captures local variables by reference, so it may be called only while `handleCardClick` is
    // running and must not be kept.
    JumpPresenter watched{[&](const SessionSnapshot& session, const std::string& id, AppState& appState) {
        const JumpOutcome outcome = jumpPresenter.jump ? jumpPresenter.jump(session, id, appState)
                                                       : JumpOutcome::notApplicable();
        jumped.emplace(outcome, session);
        return outcome;
    }};
    store->cardActions().handleCardClick(sessionId, watched);
    if (!jumped) return;
    // The check of the earlier jump is ended before the new one starts, so that the card follows
    // its latest jump. The collapse setting is read here, at the click, and goes into the new
    // plan.
    jumpValidationTask.cancel();
    const bool enabled = SettingsStore::defaults()->boolForKey("autoCollapseAfterSessionJump");
    jumpValidationTask.start(JumpCheckPlan::make(jumped->first, enabled, jumped->second.isRemote()), jumped->second);
}

void SessionCardModel::jumpLanded() {
    if (!store) return;
    // Looked up on landing and not at the click, because another surface may have come up while
    // the check was running. Kinds other than the two below are left as they are.
    const IslandSurface::Kind kind = store->surface().kind();
    // An ask card stays: the user still has to answer it.
    if (kind == IslandSurface::Kind::completionCard || kind == IslandSurface::Kind::sessionList) {
        store->setSurface(IslandSurface::collapsed());
    }
}

void SessionCardModel::jumpMissed() {
    playSound("8bit_error");
    // Counts misses, so two in a row leave two different values for a view to notice.
    ++shakes;
    Q_EMIT shakeRequested();
}

void SessionCardModel::togglePriority() {
    if (!store) return;
    // Asks the store's live session and not `lastSession`, which may be the snapshot of a cooling
    // card with an outdated `parked`.
    const auto found = store->sessionMap().find(sessionId);
    if (found == store->sessionMap().end()) return;
    const QString id = QString::fromStdString(sessionId);
    if (found->second.parked) {
        store->unparkSession(id);
    } else {
        store->parkSession(id);
    }
}

void SessionCardModel::dismissJustDone() {
    if (store) store->justDoneCards().dismissJustDone(sessionId);
}

// The index counts in `actions`, which `refresh` fills in the same order as the texts shown to
// assistive technologies. With three actions, 0 to 2 are valid, and -1 or 3 does nothing.
void SessionCardModel::runAccessibilityAction(int index) {
    if (!store || index < 0 || static_cast<std::size_t>(index) >= actions.size()) return;
    using Kind = CardAccessibilityActions::Kind;
    switch (actions[static_cast<std::size_t>(index)].kind) {
    case Kind::jumpToTerminal: handleSessionClick(); break;
    case Kind::archive: store->archive().archiveSessionByHand(sessionId); break;
    case Kind::dismissJustDone: dismissJustDone(); break;
    case Kind::removeReminder: removeReminder(); break;
    case Kind::remindIn30Minutes: chooseReminderRow(ReminderMenuModel::Preset{30}); break;
    case Kind::remindTomorrow: chooseReminderRow(ReminderMenuModel::Tomorrow{}); break;
    // The other actions' store sides are still to come; the list offers only what they allow.
    default: break;
    }
}

namespace {

UsageTimeContext reminderTimeContext() { return UsageTimeContext::live(L10nPanelStrings()); }

} // namespace

// Built on request from the live session and the present time, even when the card is drawn from a
// cooling snapshot. An empty model comes back when the store or the session is gone.
ReminderMenuModel SessionCardModel::reminderMenuModel() const {
    if (!store) return {};
    const auto found = store->sessionMap().find(sessionId);
    if (found == store->sessionMap().end()) return {};
    const SoundPlayer& sounds = store->services().soundPlayer;
    // A player without a `wouldPlay` function counts as silent.
    const bool soundPlays = sounds.wouldPlay && sounds.wouldPlay("PermissionRequest");
    return ReminderControls::menuModel(found->second, store->statusEngine().clock().read(), reminderTimeContext(),
                                       sharedTextLookup(), soundPlays);
}

void SessionCardModel::chooseReminderRow(const ReminderMenuModel::Row& row) {
    if (!store) return;
    const TimePoint now = store->statusEngine().clock().read();
    // `choose` is given the reminders and the rotation to act on; the one answer that leaves work
    // for the card is the request to open the time popover.
    const ReminderControls::Choice choice = ReminderControls::choose(row, sessionId, store->reminders(), store->rotation(), now);
    if (choice == ReminderControls::Choice::openTimePopover) {
        openReminderTime();
    }
}

void SessionCardModel::presentReminderMenu() {
    if (!store) return;
    const ReminderMenuModel model = reminderMenuModel();
    // Reported open before the menu is built, so the card already counts as engaged when the first
    // callback arrives.
    store->cardEngagement().cardMenu(CardMenu::clock(sessionId), true);
    QPointer<AppState> target = store;
    QPointer<SessionCardModel> self(this);
    const std::string id = sessionId;
    ReminderMenuBuilder::pop(
        model, sharedTextLookup(),
        [target, id](bool isOpen) {
            if (target) target->cardEngagement().cardMenu(CardMenu::clock(id), isOpen);
        },
        [self](const ReminderMenuModel::Row& row) {
            if (self) self->chooseReminderRow(row);
        });
}

void SessionCardModel::removeReminder() {
    if (store) store->reminders().clearReminder(sessionId);
}

void SessionCardModel::dismissNeedsYou() {
    if (store) store->dismissNeedsYou(sessionId);
}

void SessionCardModel::openCoworkFolder() {
    if (!coworkFolder.isEmpty()) FolderDoors::open(coworkFolder.toStdString(), *folderOpener);
}

void SessionCardModel::openTerminalFolder() {
    if (!terminalFolder.isEmpty()) FolderDoors::open(terminalFolder.toStdString(), *folderOpener);
}

void SessionCardModel::togglePin() {
    // Uses the key that came with the placement. The card's menu calls `togglePinKey` directly
    // with the key it was built with.
    if (placement.pinKey) togglePinKey(*placement.pinKey);
}

void SessionCardModel::togglePinKey(const std::string& key) {
    if (!store) return;
    // The user took the card in hand: a just-done hold no longer keeps it where it was drawn.
    store->justDoneCards().endJustDoneHold(sessionId, std::nullopt);
    store->panelArrangement().togglePinnedSession(key);
    // Read after the toggle, so a key that is missing now was unpinned by this call. With a and b
    // pinned, toggling a leaves only b, and a is stamped; toggling c adds it to the list, and
    // nothing is stamped.
    const std::vector<std::string>& pinned = store->panelArrangement().panelPins().pinnedSessions;
    // An unpin restarts the quiet time of the cards that wore the pin.
    if (std::find(pinned.begin(), pinned.end(), key) == pinned.end()) {
        store->liveness().stampTidyStirOnUnpin(key, store->statusEngine().clock()());
    }
}

void SessionCardModel::archive() {
    if (store) store->archive().archiveSessionByHand(sessionId);
}

// Needs a live store, which `chooseReminderRow` checks before it calls. The draft fields are
// filled before the signal, so the popover opens with the seeded time.
void SessionCardModel::openReminderTime() {
    const bool twelveHours = !reminderTimeContext().uses24HourClock;
    const ReminderTimePopover::Seed seed =
        ReminderTimePopover::seed(store->statusEngine().clock().read(), twelveHours);
    // The clock style is kept for as long as the popover is open, so `commitReminderTime` reads
    // the hour as it was shown even if the system's setting changes meanwhile.
    reminderTwelveHourClock = twelveHours;
    reminderHour = qString(seed.hour);
    reminderMinute = qString(seed.minute);
    reminderIsPM = seed.isPM;
    reminderDayOffset = seed.dayOffset;
    store->popovers().panelPopoverDidOpen(PanelPopover::reminderTime(sessionId));
    reminderTimeShownValue = true;
    Q_EMIT reminderTimeChanged();
}

// Does nothing when the popover is already hidden, so a second close after a commit is not
// reported again. A commit sets `byItsVerb`, the destructor sets `byUnmount`, and a cancel sets
// neither.
void SessionCardModel::hideReminderTime(bool byItsVerb, bool byUnmount) {
    if (!reminderTimeShownValue) return;
    reminderTimeShownValue = false;
    if (store) store->popovers().panelPopoverDidClose(PanelPopover::reminderTime(sessionId), byItsVerb, byUnmount);
    Q_EMIT reminderTimeChanged();
}

void SessionCardModel::commitReminderTime() {
    if (!store || !reminderTimeShownValue) return;
    // On a 24-hour clock the seeded PM flag is left out, so it cannot shift the hour.
    const std::optional<bool> isPM = reminderTwelveHourClock ? std::optional<bool>(reminderIsPM) : std::nullopt;
    const std::optional<TimePoint> due =
        ReminderTimePopover::instant(reminderHour.toStdString(), reminderMinute.toStdString(), isPM,
                                     reminderDayOffset, store->statusEngine().clock().read());
    // Text that gives no instant leaves the popover open with the draft as typed.
    if (!due) return;
    hideReminderTime(true, false);
    store->reminders().setReminder(sessionId, *due);
}

void SessionCardModel::cancelReminderTime() { hideReminderTime(false, false); }

// Worked out on each call and not stored, so whatever changes one of its inputs must emit
// `tickPhaseChanged`, as `setHovered`, `setTickPointerInSeat` and `refresh` do.
QString SessionCardModel::doneTickPhase() const {
    switch (SessionCardPresentation::tickPhase(circle, isJustDone, hoverState, tickPointerInSeatValue,
                                               placement.previewHover)) {
    case DoneTickPhase::rest: return QStringLiteral("rest");
    case DoneTickPhase::cardHover: return QStringLiteral("cardHover");
    case DoneTickPhase::pointer: return QStringLiteral("pointer");
    case DoneTickPhase::justDone: return QStringLiteral("justDone");
    case DoneTickPhase::done: break;
    }
    return QStringLiteral("done");
}

void SessionCardModel::setTickPointerInSeat(bool inSeat) {
    if (tickPointerInSeatValue == inSeat) return;
    tickPointerInSeatValue = inSeat;
    Q_EMIT tickPhaseChanged();
}

// What a press does depends on the circle shown. A waiting circle or a reserved seat ignores it, a
// seal is vetoed, a ring is marked done with a burst, and a tick is toggled without one.
void SessionCardModel::pressDoneTick() {
    if (!store || doneTickSeatReserved || circle == PresentedCircle::waiting) return;
    if (circle == PresentedCircle::seal) {
        store->manualDone().vetoEvidenceSeal(sessionId);
        return;
    }
    // Taken before the toggle, because the store's change may bring a `refresh` that replaces
    // `circle` before the call returns.
    const bool fresh = circle == PresentedCircle::ring;
    store->manualDone().toggleManualDone(sessionId);
    if (!fresh) return;
    ++manualDoneBurstValue;
    Q_EMIT manualDoneBurstChanged();
}

void SessionCardModel::beginRename() {
    if (!store || !lastSession) return;
    // Filled before the popover is shown, so it opens with the title the card was last drawn from.
    // Before the first successful `refresh` there is no such session and nothing opens.
    renameDraftValue = qString(lastSession->resolvedCardTitle(std::nullopt).title);
    setRenameShown(true);
}

void SessionCardModel::commitRename(const QString& name) {
    setRenameShown(false);
    if (store) store->sessionNames().commitRename(sessionId, name.toStdString(), SettingsStore::defaults());
}

void SessionCardModel::cancelRename() { setRenameShown(false); }

void SessionCardModel::setRenameShown(bool shown) {
    // An unchanged value is still signalled, so that a view can read the state again. The store
    // hears only of real changes, which keeps its openings and closings in pairs.
    if (renameShown == shown) {
        Q_EMIT renamePopoverShownChanged();
        return;
    }
    renameShown = shown;
    Q_EMIT renamePopoverShownChanged();
    if (!store) return;
    if (shown) {
        store->popovers().panelPopoverDidOpen(PanelPopover::rename(sessionId));
    } else {
        store->popovers().panelPopoverDidClose(PanelPopover::rename(sessionId), false, false);
    }
}

void SessionCardModel::toggleConversation() {
    if (previewEligible) ConversationPreviewCenter::shared().toggle(sessionId);
}

// A previewed conversation is open whatever the eligibility. Otherwise the card must be eligible
// and the center must name its session; the center names one session at a time, so opening another
// closes this one.
bool SessionCardModel::conversationOpen() const {
    if (placement.previewConversation) return true;
    return previewEligible && ConversationPreviewCenter::shared().openSessionId() == sessionId;
}

QObject* SessionCardModel::conversationWell() const { return wellModel; }
QObject* SessionCardModel::conversationCenter() const { return &ConversationPreviewCenter::shared(); }
QObject* SessionCardModel::subagentProgress() const { return progressModel; }

// Values in the model are fixed now, while the actions and `resolve` functions run later, when the
// menu is used. They hold weak pointers and a copied id, because the host is handed to the catcher
// and a menu may still be open when the card goes away.
SessionCardMenuHost SessionCardModel::menuHost(const SessionSnapshot& session) {
    // Only entries whose store side exists are offered.
    SessionCardMenuHost host;
    host.model.sessionId = sessionId;
    host.model.canRename = true;
    host.model.source = session.source;
    host.model.sourceLabel = session.sourceLabel();
    host.model.projectKey = CreatureProjectKeys::creatureProjectKey(session);
    host.model.paneKey = CreatureSeatFacts::paneKey(session);
    host.model.needsYou = session.status == AgentActivity::needsInput;
    host.model.parked = session.parked;
    host.model.canPark = !session.parked;
    // Remembered as the facts this menu was built with, so `organizationChanged` can tell whether
    // they still hold.
    shownPinFacts = pinFacts();
    const std::optional<std::string> pin = shownPinFacts.key;
    host.model.canPin = pin.has_value();
    host.model.pinned = shownPinFacts.pinned;
    QPointer<AppState> target = store;
    const std::string id = sessionId;
    host.actions.onDismissNeedsYou = [target, id] {
        if (target) target->dismissNeedsYou(id);
    };
    // A card that asks or whose reminder rang is not archived.
    host.model.canArchive = !host.model.needsYou && !session.reminderHasRung();
    host.actions.onArchive = [target, id] {
        if (target) target->archive().archiveSessionByHand(id);
    };
    // Builds on `canArchive`, so a session that needs input or whose reminder has rung offers
    // neither way off the plate.
    host.model.dismissesFromJustDone = host.model.canArchive && placement.onJustDonePlate;
    host.actions.onDismissJustDone = [target, id] {
        if (target) target->justDoneCards().dismissJustDone(id);
    };
    host.actions.onPark = [target, id] {
        if (target) target->parkSession(QString::fromStdString(id));
    };
    host.actions.onUnpark = [target, id] {
        if (target) target->unparkSession(QString::fromStdString(id));
    };
    QPointer<SessionCardModel> pinner(this);
    // Goes through the model and not straight to the store, so that a pin from the menu also ends
    // the just-done hold and an unpin stamps the quiet time. The key is copied, so the action
    // applies to the pin the menu showed.
    host.actions.onTogglePin = [pinner, pin] {
        if (pinner && pin) pinner->togglePinKey(*pin);
    };
    host.actions.onBackToFolder = [target, id] {
        if (target) target->panelArrangement().releaseCardHome(id);
    };
    host.actions.onMoveToGroup = [target, id](const std::string& destination) {
        if (target) target->panelArrangement().moveConversation(id, destination);
    };
    // Asked for when needed and not stored now, since groups and homes can change between two
    // passes of `refresh`. Without a store the answers are an empty list, false and nullopt.
    host.resolveMoveDestinations = [target, id] {
        return target ? target->panelArrangement().conversationMoveDestinations(id) : std::vector<PanelConversationDestination>{};
    };
    host.resolveMovedHome = [target, id] { return target && target->panelArrangement().cardHasHome(id); };
    host.resolveBackToGroupTitle = [target, id] {
        return target ? target->panelArrangement().naturalGroupTitle(id) : std::nullopt;
    };
    // For a session that cannot hold a reminder, both functions stay unset.
    if (session.canHoldReminder()) {
        QPointer<SessionCardModel> self(this);
        host.resolveReminderMenu = [self]() -> std::optional<ReminderMenuModel> {
            if (!self) return std::nullopt;
            return self->reminderMenuModel();
        };
        host.actions.onReminder = [self](const ReminderMenuModel::Row& row) {
            if (self) self->chooseReminderRow(row);
        };
    }
    QPointer<SessionCardModel> card(this);
    host.actions.onRename = [card] {
        if (card) card->beginRename();
    };
    host.onTracking = [target, id](bool isOpen) {
        if (target) target->cardEngagement().cardMenu(CardMenu::context(id), isOpen);
    };
    return host;
}

SessionCardModel::PinFacts SessionCardModel::pinFacts() const {
    PinFacts facts;
    if (!store) return facts;
    facts.key = store->panelArrangement().pinKey(sessionId);
    if (facts.key) {
        const std::vector<std::string>& pinned = store->panelArrangement().panelPins().pinnedSessions;
        facts.pinned = std::find(pinned.begin(), pinned.end(), *facts.key) != pinned.end();
    }
    return facts;
}

// The seat's pin follows the key the list gave the card, which may differ from the menu's.
bool SessionCardModel::seatPinned() const {
    if (!store || !placement.pinKey) return false;
    const std::vector<std::string>& pins = store->panelArrangement().panelPins().pinnedSessions;
    return std::find(pins.begin(), pins.end(), *placement.pinKey) != pins.end();
}

void SessionCardModel::organizationChanged() {
    // The signal tells of the whole arrangement, so a card redraws only if its own pin moved. The
    // menu's facts and the seat's pin are compared separately because their keys may differ.
    if (pinFacts() != shownPinFacts || seatPinned() != pinned) refresh();
}

SessionCardModel::IdentitySwitches SessionCardModel::identitySwitches() {
    const std::shared_ptr<UserDefaults> settings = SettingsStore::defaults();
    return {settings->boolForKey("showDeveloperDetails"), settings->boolForKey("showSessionEnvironment")};
}

// Without a store or a session it returns before touching anything, so the card keeps its last
// values and emits nothing. Otherwise the fields are filled first and `changed` goes out at the
// end, so its handlers find one consistent state.
void SessionCardModel::refresh() {
    if (!store) return;
    const auto found = store->sessionMap().find(sessionId);
    if (found == store->sessionMap().end()) return;
    // A cooling card keeps the face it was answered by, whatever the session does meanwhile.
    const SessionSnapshot& session = placement.coolingSnapshot ? *placement.coolingSnapshot : found->second;
    const TextLookup string = sharedTextLookup();
    const L10nPanelStrings strings;
    // The rules for what the card shows are applied here for a single reading of the clock; much
    // of what follows copies the result into types that QML can read.
    const SessionCardPresentation::Presentation p = SessionCardPresentation::present(
        session, sessionId, placement, *store, store->statusEngine().clock().read(), string, strings);

    // The card's fallback equals the registered default, for settings that never registered it.
    const std::int64_t stored = SettingsManager::shared().contentFontSize();
    // A stored size of zero or less counts as not set.
    const std::int64_t fontSize = stored > 0 ? stored : 11;
    baseSize = static_cast<double>(fontSize);
    jumpFailureBannerModel->setFontSize(baseSize);
    // One step below the base size but not under 10: a base of 14 gives 13, 11 gives 10, and 10
    // stays at 10.
    smallSize = static_cast<double>(std::max<std::int64_t>(fontSize - 1, 10));

    const std::shared_ptr<UserDefaults> settings = SettingsStore::defaults();
    // Must be read before `previewEligible` is overwritten. If the center has this conversation
    // open and the session stops being eligible, the state goes from open to closed here, and
    // `conversationChanged` follows at the end.
    const bool wasOpen = conversationOpen();
    previewEligible = CardRules::conversationPreviewEligible(session, placement.isCompletion,
                                                             settings->boolForKey("conversationWellEnabled"));
    const bool openMoved = conversationOpen() != wasOpen;

    // Recorded in the pass that draws by them, since the settings observers compare against these
    // values.
    shownIdentitySwitches = identitySwitches();
    SessionIdentityLine::Inputs line;
    line.session = session;
    line.sessionId = sessionId;
    line.herdrPaneName = entryOf(store->questionBarNames().sessionPaneNames(), sessionId);
    line.projectColor = CardRules::statusNameColor(session);
    line.isSealed = placement.isSealed;
    line.askRow = p.facts.askState;
    // Read through the organisation's feed, as the panel's groups are.
    const SharedWorkspaceLabels workspaces = store->panelOrganization().herdrWorkspaces.sessionWorkspaceLabels();
    if (const std::optional<std::string> label = entryOf(*workspaces, sessionId)) {
        line.workspaceSlug = strippedWorkspaceLabel(*label);
    }
    if (shownIdentitySwitches.sessionEnvironment) {
        line.environmentLabel = store->usageUpkeep().environmentLabel(sessionId);
    }
    line.offersConversation = previewEligible;
    line.showDeveloperDetails = shownIdentitySwitches.developerDetails;
    line.language = L10n::shared().currentEffectiveLanguage();
    line.wordCase = placement.cardStateWordCase;
    terminalBadgeModel->setSession(session);
    // Replaces the whole host on each pass, so the next menu that opens gets the present session's
    // entries.
    menuCatcherObject->setHost(menuHost(session));
    identityLineModel->setPresentation(SessionIdentityLine::present(line, string), line.askRow, baseSize,
                                       QColor::fromRgbF(1, 1, 1, 0.76), qColor(TorvelTheme::restStroke));
    const CardFrameMetrics frame = p.facts.frame();
    regime = p.facts.regime == CardRegime::askState        ? QStringLiteral("askState")
             : p.facts.regime == CardRegime::justDonePlate ? QStringLiteral("justDonePlate")
                                                           : QStringLiteral("plain");
    asking = p.facts.asking;
    askState = p.facts.askState;
    drawsFace = frame.drawsFace;
    horizontalPadding = frame.horizontalPadding;
    verticalPadding = frame.verticalPadding;
    outerHorizontalPadding = frame.outerHorizontalPadding;
    rowSpacing = p.facts.rowSpacing();
    borderColor = qColor(p.border);
    nicheColor = qColor(p.niche);
    footLightOpacity = p.footLightOpacity;
    columnWidth = p.columnWidth;
    cowork = p.cowork;
    parked = session.parked;

    // The same names are kept twice: the list holds the order of the rows, and the map answers
    // whether a given row is shown. Both are cleared first, so a row that has gone leaves no
    // entry.
    rows.clear();
    shownRows.clear();
    for (CardContentRow row : p.rows) {
        rows.push_back(qString(std::string(rawValue(row))));
        shownRows.insert(rows.back(), true);
    }
    chips.clear();
    for (const CardChip& chip : p.chips) chips.push_back(chipForViews(chip, session.source));

    // Without an approval each of these fields falls back to a neutral value, so nothing of an
    // earlier one lingers. The queue index becomes -1 to keep it apart from index 0, and the
    // summary kind becomes empty to keep it apart from a command or a description.
    const auto& row = p.approval;
    approvalQueueLabel = row ? qString(row->queueLabel) : QString();
    approvalQueueLead = row ? qString(row->queueLabelLead) : QString();
    approvalQueueTool = row ? qString(row->queueLabelTool) : QString();
    approvalQueueLabelSpoken = row ? qString(row->queueLabelSpoken) : QString();
    approvalFoldedChild = row && row->approval.foldedChild;
    approvalHead = row && row->approval.head();
    approvalOffersAlways = row && row->approval.allowsPersistentApproval;
    approvalPersistenceFailed = row && row->approval.persistenceFailed;
    approvalAlwaysRule = row && row->alwaysRule ? qString(*row->alwaysRule) : QString();
    approvalAlwaysSpoken = row ? qString(row->alwaysSpoken) : QString();
    approvalPromptId = row ? qString(row->approval.promptId) : QString();
    approvalQueueIndex = row ? static_cast<int>(row->approval.queueIndex) : -1;
    approvalSummaryKind = !row || !row->summary ? QString()
                          : row->summary->kind == ApprovalInlineSummary::Kind::command ? QStringLiteral("command")
                                                                                        : QStringLiteral("description");
    approvalSummaryText = row && row->summary ? qString(row->summary->text) : QString();
    approvalDetailLines = row ? toolDetailLinesForViews(row->details, string) : QVariantList();
    approvalDetailSpacing = row ? row->details.spacing : 2;

    // From here on an optional text that is absent becomes an empty string, so the views treat
    // absent and empty alike.
    failureText = qString(p.failureText.value_or(std::string()));
    failureColor = qColor(p.failureColor);
    failureMarkColor = qColor(p.failureMarkColor);
    recalledQuestion = qString(p.recalledQuestion.value_or(std::string()));
    askTakesTheLaneBack = p.askTakesTheLaneBack;
    agentListCaption = qString(p.agentListCaption.value_or(std::string()));
    agentListAnswerHint = qString(p.agentListAnswerHint.value_or(std::string()));
    claudeDesktopHint = qString(p.claudeDesktopHint.value_or(std::string()));
    childTaskWaitHint = qString(p.childTaskWaitHint.value_or(std::string()));
    coworkFolder = qString(p.coworkFolder.value_or(std::string()));
    coworkFolderTooltip = qString(p.coworkFolderTooltip);
    coworkFolderSpoken = qString(p.coworkFolderSpoken);
    terminalFolder = qString(p.terminalFolder.value_or(std::string()));
    terminalFolderText = qString(p.terminalFolderText);
    hasPinKey = placement.pinKey.has_value();
    pinned = seatPinned();
    cursorQuestion = qString(p.cursorQuestion.value_or(std::string()));
    lastPrompt = qString(p.lastPrompt.value_or(std::string()));
    messageText = p.message ? qString(p.message->text) : QString();
    messageIsUser = p.message && p.message->isUser;
    // The registered default, for settings that never registered it.
    const std::int64_t replyLines =
        settings->objectForKey("aiMessageLines") ? settings->integerForKey("aiMessageLines") : 1;
    // Values below 1 become 0 and large ones stop at 1000, which also keeps the cast to int in
    // range: 3 stays 3, 5000 gives 1000 and -1 gives 0. A stored 0 is not replaced by the default,
    // because the lookup above asks whether the key exists.
    aiLineLimit = replyLines >= 1 ? static_cast<int>(std::min<std::int64_t>(replyLines, 1000)) : 0;
    activity = qString(p.activity.value_or(std::string()));
    activityIsTool = p.activityIsTool;
    noticeSentence = qString(p.noticeSentence.value_or(std::string()));
    // Set before the creature and `advanceDoneMoment`, which both read it in this pass.
    momentLive = p.facts.momentLive;
    // The card's creature: the Cowork stage's seed varies its rest while the card is just done.
    creature = CreatureSeatFacts::of(sessionId, session, placement.isSealed);
    creature.insert(QStringLiteral("size"), p.cowork ? 38 : 42);
    creature.insert(QStringLiteral("justDone"), momentLive);
    creature.insert(QStringLiteral("atEaseSeedText"), momentLive ? qString(sessionId) : QString());
    // Called within the pass so that a new token in the placement reaches the layers at once and
    // not at the next step.
    advanceDoneMoment();
    // The enum is kept for `pressDoneTick` and `doneTickPhase`, while the views get its name in
    // `doneCircle`.
    circle = p.doneCircle;
    isJustDone = placement.isJustDone;
    doneCircle = circleName(p.doneCircle);
    doneTickLabel = qString(SessionCardPresentation::tickLabel(p.doneCircle, string));
    doneTickSeatReserved = p.doneTickSeatReserved;
    // Holds the session as drawn, which for a cooling card is its snapshot.
    lastSession = session;

    const std::optional<AccountTagWords> words = store->usageUpkeep().accountTagWords(sessionId);
    accountLocal = words ? qString(words->local) : QString();
    accountDomain = words && words->domain ? qString(*words->domain) : QString();
    // The translated sentence carries the placeholder %@, which is replaced by the full account
    // line. Without an account the spoken text is empty, so the sentence is not read out with a
    // gap.
    accountTagSpoken = words ? QString::fromStdString(string("account_tag_a11y")).replace(QStringLiteral("%@"), qString(words->line()))
                             : QString();
    accountEyebrow = QString::fromStdString(
        Text::uppercased(string("account_tag_eyebrow")));
    accountTagUnderCreature =
        CardRules::accountTagSlot(session, words.has_value(), conversationOpen()) == AccountTagSlot::underCreature;
    // Asked as if the conversation were open, whatever its state, so a view knows beforehand
    // whether the tag will have a place beside the well. The slot under the creature is asked with
    // the real state.
    accountTagBesideWell = CardRules::accountTagSlot(session, words.has_value(), true) == AccountTagSlot::besideWell;

    conversationEligible = previewEligible;
    wellModel->setMessages(session.recentMessages);
    wellModel->setAskRow(p.facts.asking);
    if (session.subagentProgress) {
        progressModel->setProgress(*session.subagentProgress, static_cast<std::int64_t>(session.backgroundTasks.size()),
                                   placement.onJustDonePlate);
    }

    // One time and one context serve both the tip and the line below, so the two cannot disagree
    // about the same reminder.
    const TimePoint now = store->statusEngine().clock().read();
    const UsageTimeContext timeContext = reminderTimeContext();
    canHoldReminder = session.canHoldReminder();
    reminderIsSet = session.reminderIsSet();
    reminderHasRung = session.reminderHasRung();
    // At most one of these three flags is true. Needing input comes first, then a reminder that
    // has rung, then the just-done plate: a session on the plate that needs input and whose
    // reminder has rung shows only the dismissal of its request.
    showsRemoveReminder = reminderHasRung && session.status != AgentActivity::needsInput;
    showsDismissNeedsYou = session.status == AgentActivity::needsInput;
    showsDismissJustDone = placement.onJustDonePlate && !reminderHasRung && session.status != AgentActivity::needsInput;
    reminderSeatTip = qString(ReminderControls::seatTip(session, now, timeContext, string));
    reminderRowLine = qString(ReminderControls::rungLine(session, now, timeContext, string).value_or(std::string()));

    // The typed actions and their texts are rebuilt together and in the same order, because
    // `runAccessibilityAction` gets only a position.
    actions = p.accessibilityActions;
    accessibilityActions.clear();
    for (const auto& action : actions) accessibilityActions.push_back(qString(SessionCardPresentation::actionText(action, string)));
    // Comes after the last field is written. The tick's phase and the open conversation have
    // signals of their own, and the latter is sent only if this pass changed it.
    Q_EMIT changed();
    Q_EMIT tickPhaseChanged();
    if (openMoved) Q_EMIT conversationChanged();
}

} // namespace torvel
