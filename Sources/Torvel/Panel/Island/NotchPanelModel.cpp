/*
 * Turns store facts, settings and the hover gate's phase into the values the island's views bind
 * to, and passes their actions back. Store signals enter through followStore(), which runs
 * refresh() at once or queues a single one. refresh() first updates what depends on a change
 * between two moments, such as the pill's tone, the lingering tool and the usage header, and then
 * emits changed(), after which the views read the getters again. Many getters compute from the
 * store at each call, so the remembered members are the part that can go stale. Timed steps run on
 * viewClock, apart from the gate's own clock.
 */
#include "Torvel/Panel/Island/NotchPanelModel.h"

#include "Torvel/Creatures/CreatureSeatFacts.h"
#include "Torvel/Creatures/MascotAnimationGate.h"
#include "TorvelCore/Card/CommandSummary.h"
#include "TorvelCore/Creatures/Casting/CreatureCast.h"
#include "TorvelCore/Creatures/Casting/CreatureProjectKeys.h"
#include "TorvelCore/Creatures/Casting/CreatureSeatIdentity.h"
#include "TorvelCore/Creatures/IslandMascotMode.h"
#include "Torvel/Approvals/ApprovalCardModel.h"
#include "Torvel/Approvals/QuestionCardModel.h"
#include "Torvel/Card/ToolLineText.h"
#include "Torvel/Jump/JumpPresenter.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/L10n/L10nPanelStrings.h"
#include "Torvel/Panel/Island/FocusSwitch.h"
#include "Torvel/Panel/Island/PanelCommands.h"
#include "Torvel/Panel/Island/TypingCaretPulse.h"
#include "Torvel/Panel/Motion/NotchAnimation.h"
#include "Torvel/Panel/TipsCardSections.h"
#include "Torvel/Panel/Height/PanelChromeCharge.h"
#include "Torvel/Panel/Height/PillMetrics.h"
#include "Torvel/SettingsUI/SettingsWindowController.h"
#include "Torvel/Shell/QuietState.h"
#include "Torvel/Installer/HookInstaller.h"
#include "Torvel/Store/AppState.h"
#include "Torvel/Usage/UsageState.h"
#include "Torvel/Store/Asks/PendingAsks.h"
#include "Torvel/Store/Completion/Completions.h"
#include "Torvel/Store/Popovers/Popovers.h"
#include "Torvel/Store/Rotation/Rotation.h"
#include "Torvel/UsagePanel/UsageDetailsCenter.h"
#include "Torvel/UsagePanel/UsageHeaderFont.h"
#include "Torvel/UsagePanel/UsagePanelValues.h"
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/UsagePanel/IslandUsagePresentation.h"
#include "TorvelCore/Onboarding/TipsContent.h"
#include "TorvelCore/Presentation/ToolNameDisplay.h"
#include "TorvelCore/Session/SessionDisplayName.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <QColor>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <utility>

namespace torvel {

namespace {

using Kind = IslandSurface::Kind;

QString qText(const std::string& text) { return QString::fromStdString(text); }
QString word(std::string_view key) { return qText(L10n::shared()[key]); }

constexpr double glowFade = 0.2;
constexpr double toolLinger = 2.0;

// The settings that change what the island draws.
constexpr std::string_view drawnKeys[] = {
    "hideWhenNoSession", "collapsedWidthScale", "soundEnabled",  "quietHoursEnabled", "quietHoursStart",
    "quietHoursEnd",     "maxVisibleSessions",  "showUsageStats",    "panelTabSelection", "panelChipPending",
    "panelChipDone",     "panelChipParked",     "islandMascotMode"};

// The idle bar's word and tooltip keys for the reason the panel is idle.
std::pair<std::string_view, std::string_view> idleKeys(IdlePanelReason reason) {
    switch (reason) {
    case IdlePanelReason::nothingRunning: return {"idle_nothing_running", "idle_nothing_running_tooltip"};
    case IdlePanelReason::claudeAppNotWatched:
        return {"idle_claude_app_not_watched", "idle_claude_app_not_watched_tooltip"};
    case IdlePanelReason::claudeChatsHidden: return {"idle_claude_chats_hidden", "idle_claude_chats_hidden_tooltip"};
    }
    return {"idle_nothing_running", "idle_nothing_running_tooltip"};
}

// Seconds to whole milliseconds, 0.35 becoming 350. A duration that is not finite becomes 0,
// because lround has no defined result for it.
int milliseconds(const NotchCurve& curve) {
    const double total = curve.totalDuration();
    return std::isfinite(total) ? static_cast<int>(std::lround(total * 1000)) : 0;
}

// Wider than isWriting(): an agent waiting for input still earns the closed island its 8 extra
// points, though it is not writing.
bool isBusy(AgentActivity status) {
    return status == AgentActivity::working || status == AgentActivity::workingBackground ||
           status == AgentActivity::needsInput;
}

} // namespace

// The gate and the view get a clock each, because pillToneDidChange() cancels viewClock and must
// not drop a pending hover step with it. The parts left unset here, motion, animationGate and
// usageTurnOn, are filled in by the constructor.
NotchPanelModel::Parts NotchPanelModel::productionParts(PanelHost* host, std::function<QWindow*()> window) {
    Parts parts;
    parts.gateClock = NotchHoverClock::mainLoop();
    parts.viewClock = NotchHoverClock::mainLoop();
    parts.surroundings = NotchHoverSurroundings::panel(host, std::move(window));
    parts.haptics = HapticPerformer::unavailable();
    parts.pillTextWidth = [](const std::string& text) { return PillMetrics::textWidth(QString::fromStdString(text)); };
    return parts;
}

// inputs.appState must not be null and has to outlive the model, which keeps a reference to it.
// The 100 is a placeholder percentage until observeSettings() reads the stored one. The body
// builds the gate and the usage parts first, connects signals next, and seeds the remembered
// values last.
NotchPanelModel::NotchPanelModel(const NotchPanelViewParameters& inputs, Parts parts, QObject* parent)
    : QObject(parent), appState(*inputs.appState),
      screen{inputs.hasNotch, inputs.notchHeight, inputs.notchW, inputs.screenWidth, 100},
      heightBudget(inputs.heightBudget), viewClock(std::move(parts.viewClock)),
      pillTextWidth(std::move(parts.pillTextWidth)),
      motion(parts.motion ? parts.motion : &MotionPreference::shared()),
      animationGate(parts.animationGate ? parts.animationGate : &MascotAnimationGate::shared()) {
    // The gate calls this whenever it needs the island's facts, so the values are computed fresh.
    // Capturing a bare this is fine here because the model owns the gate.
    const auto island = [this] {
        return NotchHoverGate::Island{screen.notchHeight, openWidth(), showBar()};
    };
    hoverGate = std::make_unique<NotchHoverGate>(appState, island, std::move(parts.gateClock),
                                                 std::move(parts.surroundings), std::move(parts.haptics));
    // The largest double means the card has not been measured. brief() passes it on as the natural
    // height until reportBriefHeight() replaces it; without this reset a new card would start from
    // the height of the one before.
    connect(hoverGate.get(), &NotchHoverGate::surfaceWillSettle, this, [this] {
        briefNatural = std::numeric_limits<double>::max();
    });
    connect(motion, &MotionPreference::reduceMotionChanged, this, &NotchPanelModel::changed);
    // Visibility decides which session the wings show: displaySessionKey() keeps the old one while
    // the panel is hidden, so its return needs a full refresh to catch up with the rotation.
    connect(animationGate, &MascotAnimationGate::isPanelVisibleChanged, this, &NotchPanelModel::followStore);
    for (auto signal : {&UsageState::usageCandidatesChanged, &UsageState::usageSelectionChanged,
                        &UsageState::usageReadingPendingChanged, &UsageState::usageLoginNoticesChanged}) {
        connect(&appState.usage(), signal, this, &NotchPanelModel::refresh);
    }
    // The usage area's popovers count as the panel's, so the island stays open under them.
    interaction = std::make_unique<UsageInteractionCoordinator>();
    interaction->connect(appState.popovers(), appState);
    UsageTurnOn::Host turnOnHost =
        parts.usageTurnOn ? std::move(*parts.usageTurnOn) : UsageTurnOn::liveHost(appState.discovery(), appState);
    // The picker takes its copy of openUsageSettings here, before turnOnHost is moved into
    // usageTurnOn below. In the opposite order it would copy from a moved-from object.
    picker = std::make_unique<UsageAccountPickerModel>(pickerActions(turnOnHost.openUsageSettings),
                                                       UsageAccountPickerModel::Interaction{});
    picker->follow(*interaction);
    picker->setCompactHeader(usageCompactHeader());
    usageTurnOn = std::make_unique<UsageTurnOn>(std::move(turnOnHost));
    lastSurface = appState.surface();
    // This is connected before the followStore() connection to the same signal, and Qt calls
    // direct connections in that order, so the usage popovers are closed before the refresh reads
    // which details are open. A signal that brings the same surface leaves them alone.
    connect(&appState, &AppState::surfaceChanged, this, [this] {
        if (appState.surface() == lastSurface) return;
        lastSurface = appState.surface();
        closeUsagePopovers();
    });
    connect(&UsageDetailsCenter::shared(), &UsageDetailsCenter::openChanged, this, &NotchPanelModel::refresh);
    // These signals change only values that the getters read from the gate, so the views are told
    // without rebuilding the usage area or the tool line.
    for (auto signal : {&NotchHoverGate::phaseChanged, &NotchHoverGate::idleHoveredChanged,
                        &NotchHoverGate::surfaceCurveChanged}) {
        connect(hoverGate.get(), signal, this, &NotchPanelModel::announce);
    }
    // A getter that reads another store fact needs that fact's signal in this list, or the views
    // keep the old value until something else emits changed(). Several signals in one event-loop
    // turn cost one refresh when followStore() has to queue.
    for (auto signal : {&AppState::sessionsChanged, &AppState::permissionQueueChanged, &AppState::questionQueueChanged,
                        &AppState::previewQuestionPayloadChanged, &AppState::activeSessionIdChanged, &AppState::surfaceChanged, &AppState::statusChanged,
                        &AppState::primarySourceChanged, &AppState::activeSessionCountChanged,
                        &AppState::totalSessionCountChanged, &AppState::firedReminderStandsChanged,
                        &AppState::rotatingSessionIdChanged, &AppState::pillClockTickChanged,
                        &AppState::glanceCompletionActiveChanged, &AppState::pinnedSessionIdsChanged,
                        &AppState::idlePanelReasonChanged, &AppState::dismissedPermissionSessionIdsChanged,
                        &AppState::dismissedQuestionPromptIdsChanged, &AppState::archiveUndoStackChanged}) {
        connect(&appState, signal, this, &NotchPanelModel::followStore);
    }
    approvalCardModel = std::make_unique<ApprovalCardModel>(appState);
    approvalCardModel->jumpPresenter = JumpPresenter::app();
    questionCardModel = std::make_unique<QuestionCardModel>(appState);
    questionCardModel->setJumpPresenter(JumpPresenter::app());

    // A new language re-words the island at once.
    connect(&L10n::shared(), &L10n::languageChanged, this, &NotchPanelModel::refresh);
    // Has to come before rebuildUsage(), whose header budget depends on the island's width and so
    // on the stored width scale.
    observeSettings();

    // Appearance: the budget's top band, and the glow as the pill stands now.
    if (!heightBudget) localUsageBudget.setTopChrome(screen.notchHeight + 0.5);
    // The current state is recorded as the last known one, so the first refresh does not mistake
    // it for a change. A pill that already needs the user starts with glow and width lit, without
    // waiting for a tone change.
    const PillDisplay now = pill();
    lastToneNeedsYou = now.tone == PillTone::needsYou;
    lastPillText = now.text;
    amberLit = widthLit = lastToneNeedsYou;
    if (lastToneNeedsYou) farewellText = now.text;
    lastShowToolStatus = displayedToolStatusValue = showToolStatus();
    rebuildUsage();
    if (heightBudget) connect(heightBudget.data(), &PanelHeightBudget::usageNaturalHeightChanged, this, &NotchPanelModel::announce);
    connect(&localUsageBudget, &PanelHeightBudget::usageNaturalHeightChanged, this, &NotchPanelModel::announce);
    // lastDisplayedKey is still empty here, so the key comes from the rotation and its fallbacks
    // even if the panel starts hidden.
    lastDisplayedKey = displaySessionKey();
    if (const SessionSnapshot* session = displaySession()) {
        shownTool = session->currentTool;
        shownDescription = ToolLineText::display(session->toolDescription);
        lastDisplayedTool = session->currentTool;
    }
}

// The narrowing timer's callback holds a bare this, so it must be cancelled; the later() callbacks
// check a QPointer instead. The details center is shared and outlives the model, so open details
// have to be closed here too.
NotchPanelModel::~NotchPanelModel() {
    viewClock->cancel();
    closeUsagePopovers();
}

void NotchPanelModel::closeUsagePopovers() {
    interaction->releaseAll();
    UsageDetailsCenter::shared().close();
}

// The callbacks hold a QPointer and do nothing once the model is gone. The width scale is read
// once at the start and again on a change to one of the drawn keys, always before refresh(), since
// the usage header is fitted to the width.
void NotchPanelModel::observeSettings() {
    std::shared_ptr<UserDefaults> defaults = SettingsStore::defaults();
    QPointer<NotchPanelModel> self(this);
    screen.collapsedWidthScale = defaults->integerForKey("collapsedWidthScale");
    for (std::string_view key : drawnKeys) {
        observations.push_back(defaults->observe(std::string(key), [self](const std::optional<UserDefaults::Value>&) {
            if (!self) return;
            self->screen.collapsedWidthScale = SettingsStore::defaults()->integerForKey("collapsedWidthScale");
            self->refresh();
        }));
    }
    // Kept out of drawnKeys because this setting does not simply redraw: it starts the timed
    // curtain sequence, which changes the layout while the island is unseen.
    observations.push_back(defaults->observe("showToolStatus", [self](const std::optional<UserDefaults::Value>&) {
        if (self) self->toolStatusSettingDidChange(self->showToolStatus());
    }));
    // Usage switched off closes its popovers and drawer and leaves no footer height behind.
    observations.push_back(defaults->observe("showUsageStats", [self](const std::optional<UserDefaults::Value>&) {
        // This key has a second observer through drawnKeys that refreshes either way; this one
        // acts just when the setting is off.
        if (!self || SettingsStore::defaults()->boolForKey("showUsageStats")) return;
        self->closeUsagePopovers();
        self->reportUsageHeight(0, 1);
    }));
    // The bridge turned on, or Claude Code switched off, withdraws the header's offer.
    for (const char* key : {"usageShowsUsed", "usageBridgeEnabled", "cli_enabled_claude"}) {
        observations.push_back(defaults->observe(key, [self](const std::optional<UserDefaults::Value>&) {
            if (self) self->refresh();
        }));
    }
}

// The island's own changes wait for an owed store refresh too: the views' bindings read the store,
// and a read runs the owed refresh inside the binding, whose signals would then re-enter it.
void NotchPanelModel::announce() {
    // followStore() queues a refresh, and the changed() at its end takes the place of the one
    // skipped here.
    if (appState.derivedRefreshDeferred()) {
        followStore();
        return;
    }
    Q_EMIT changed();
}

// A hook event owes the store's derived refresh until the end of its event-loop turn; reading the
// island now would run that refresh for every event of a burst. The island follows once, after it,
// and after a refresh that one of its own bindings ran by reading the store.
void NotchPanelModel::followStore() {
    if (!appState.derivedRefreshDeferred() && !appState.derivedRefreshRunsForARead()) {
        refresh();
        return;
    }
    // Ten store signals in one turn leave one queued refresh: the first sets the flag and the
    // other nine return here.
    if (refreshQueued) return;
    refreshQueued = true;
    QPointer<NotchPanelModel> self(this);
    // A queued call runs after control is back in the event loop, outside the binding or store
    // signal that asked for it.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self) return;
            // Cleared before refreshing, so a signal raised during the refresh can queue another
            // one instead of being lost.
            self->refreshQueued = false;
            self->refresh();
        },
        Qt::QueuedConnection);
}

// Compares the pill with what was last seen and runs the transitions before changed(), so the
// views read glow, width, tool and usage from the same state.
void NotchPanelModel::refresh() {
    const PillDisplay now = pill();
    const bool needsYou = now.tone == PillTone::needsYou;
    if (needsYou != lastToneNeedsYou) {
        lastToneNeedsYou = needsYou;
        pillToneDidChange(needsYou);
    }
    if (now.text != lastPillText) {
        lastPillText = now.text;
        // Only needs-you texts are remembered. When the pill goes from a needs-you text to a plain
        // one, farewellText keeps the former, and the island holds that text's width until
        // widthLit goes out.
        if (needsYou && now.text) farewellText = now.text;
    }
    followDisplayedTool();
    rebuildUsage();
    Q_EMIT changed();
}

namespace {

// The turn-on is offered while the bridge is off and Claude Code is on.
bool offersTurnOn() {
    if (SettingsStore::defaults()->boolForKey("usageBridgeEnabled")) return false;
    return ConfigInstaller::isEnabled("claude", HookInstaller::appHost());
}

} // namespace

// Header fit and panel values both come from the one presentation made here, so they cannot
// disagree. Their getters return what this stored, so a change in usage, settings or surface shows
// only after another run.
void NotchPanelModel::rebuildUsage() {
    const UsageState& usage = appState.usage();
    IslandUsagePresentation::Inputs inputs;
    inputs.expanded = expanded();
    inputs.candidates = usage.usageCandidates();
    inputs.selection = usage.usageSelection();
    inputs.showUsageStats = SettingsStore::defaults()->boolForKey("showUsageStats");
    inputs.usageShowsUsed = SettingsStore::defaults()->boolForKey("usageShowsUsed");
    inputs.readingPending = usage.usageReadingPending();
    inputs.loginNotices = usage.usageLoginNotices();
    // A closed island gets a fixed time and no time context; the clock is read only while the
    // usage area is open.
    inputs.now = inputs.expanded ? WallClock::now() : TimePoint{};
    if (const std::optional<UsageDetailsKey>& open = UsageDetailsCenter::shared().open()) {
        inputs.openDetailsAccount = open->accountID;
    }
    const L10nPanelStrings strings;
    if (inputs.expanded) inputs.timeContext = UsageTimeContext::live(strings);
    picker->setCandidates(inputs.candidates);
    picker->setSelection(inputs.selection);
    if (inputs.expanded) picker->setNow(inputs.now);
    usageValue = IslandUsagePresentation::make(inputs, strings);
    const UsageHeaderFont& measurer = UsageHeaderFont::shared();
    // usageValue must be assigned before this, because the fit takes a pointer into its main
    // account, or null when there is none. A closed island offers a budget of 0.
    usageFit = UsageHeaderFit::choose(usageHeaderBudget(), usageCompactHeader(),
                                      usageValue.main ? &usageValue.main->display : nullptr, offersTurnOn(), strings,
                                      measurer);
    usageValues = UsagePanelValues::presentation(usageValue, strings, measurer);
}

// The actions capture a bare this, which relies on the picker being owned by the model. Changes go
// to the usage state, and its signals bring them back through refresh() rather than the picker
// being edited here.
UsageAccountPickerModel::Actions NotchPanelModel::pickerActions(std::function<void()> openUsageSettings) {
    UsageAccountPickerModel::Actions actions;
    actions.onSet = [this](const std::string& id, bool selected) { appState.usage().setUsageAccount(id, selected); };
    actions.onClear = [this] {
        // Clears a copy and hands it back, so the change passes through updateUsageSelection()
        // like other edits of the whole selection.
        UsageSelection cleared = appState.usage().usageSelection();
        cleared.clear();
        appState.usage().updateUsageSelection(cleared);
    };
    actions.onOpenSettings = [this, open = std::move(openUsageSettings)] {
        // The popovers are released before settings open, so none of them still counts as open
        // behind the new window.
        interaction->releaseAll();
        if (open) open();
    };
    actions.onSetMain = [this](const std::optional<std::string>& id) { appState.usage().setUsageMain(id); };
    actions.onForget = [this](const std::string& id) { appState.usage().forgetUsageAccount(id); };
    return actions;
}

// The hosting view's shared budget when there is one, otherwise the model's own, so callers need
// no null check.
PanelHeightBudget& NotchPanelModel::budget() { return heightBudget ? *heightBudget : localUsageBudget; }
const PanelHeightBudget& NotchPanelModel::budget() const { return heightBudget ? *heightBudget : localUsageBudget; }

// The glow fades first and the island narrows 0.2 s later; a new needs-you cancels the narrowing.
void NotchPanelModel::pillToneDidChange(bool needsYou) {
    // Comes first in every case: a narrowing still pending from the last tone change would
    // otherwise put out the width of a new needs-you up to 0.2 s later.
    viewClock->cancel();
    // With reduced motion glow and width switch together, and no timer is armed.
    if (reduceMotion()) {
        relaxing = false;
        if (needsYou) farewellText = pill().text;
        amberLit = widthLit = needsYou;
        return;
    }
    // Lights both at once and clears relaxing, so the widening runs on the gate's surface curve
    // and not on the slower story of a relaxing pill.
    if (needsYou) {
        relaxing = false;
        farewellText = pill().text;
        amberLit = widthLit = true;
        return;
    }
    // With a text 80 points wide, the pill's extra is 90 while the tone lasts. After it ends,
    // widthLit and farewellText keep those 90 points for another 0.2 s while the glow fades, and
    // then the extra drops to 0. The callback emits changed() itself because it runs outside
    // refresh().
    amberLit = false;
    viewClock->arm(glowFade, [this] {
        relaxing = true;
        widthLit = false;
        Q_EMIT changed();
    });
}

// The island slides up while fading, changes its layout hidden, and slides back in. The steps
// are not cancellable: two quick toggles run both sequences in full.
void NotchPanelModel::toolStatusSettingDidChange(bool shown) {
    // lastShowToolStatus is the setting last asked for, displayedToolStatusValue what the width is
    // computed with; they differ while the curtain runs. A notice that repeats the same value
    // starts nothing.
    if (shown == lastShowToolStatus) return;
    lastShowToolStatus = shown;
    QPointer<NotchPanelModel> self(this);
    if (reduceMotion()) {
        // Without the slide: fade out, change the layout unseen, fade back in.
        const int fade = milliseconds(NotchAnimation::crossfade);
        setCurtain(0, 0, fade);
        viewClock->later(0.2, [self, shown, fade] {
            if (!self) return;
            self->displayedToolStatusValue = shown;
            Q_EMIT self->changed();
            self->setCurtain(0, 1, fade);
        });
        Q_EMIT changed();
        return;
    }
    // The slide out ends at 200 ms, the layout changes at 250 ms while the opacity is 0, and the
    // return runs from 350 to 600 ms. Moving the layout change before 200 ms would make the jump
    // in width visible.
    setCurtain(-screen.notchHeight, 0, 200);
    viewClock->later(0.25, [self, shown] {
        if (!self) return;
        self->displayedToolStatusValue = shown;
        Q_EMIT self->changed();
    });
    viewClock->later(0.35, [self] {
        if (self) self->setCurtain(0, 1, 250);
    });
    Q_EMIT changed();
}

// All three values are stored before the signal, so a view that starts its animation on it reads
// the matching duration. The separate signal spares the other bindings a new read.
void NotchPanelModel::setCurtain(double offset, double opacity, int milliseconds) {
    curtainOffsetValue = offset;
    curtainOpacityValue = opacity;
    curtainMs = milliseconds;
    Q_EMIT curtainChanged();
}

// The shown tool follows the displayed session's tool and keeps a finished one 2 s; a rotation
// or a new tool drops the pending clear.
void NotchPanelModel::followDisplayedTool() {
    const std::optional<std::string> key = displaySessionKey();
    const SessionSnapshot* session = displaySession();
    const std::optional<std::string> tool = session ? session->currentTool : std::nullopt;
    const std::optional<std::string> description =
        session ? ToolLineText::display(session->toolDescription) : std::nullopt;
    // Another session replaces tool and description at once, even with nothing, so the old
    // session's tool does not linger under the new one.
    if (key != lastDisplayedKey) {
        lastDisplayedKey = key;
        lastDisplayedTool = tool;
        ++lingerGeneration;
        shownTool = tool;
        shownDescription = description;
        return;
    }
    if (tool != lastDisplayedTool) {
        lastDisplayedTool = tool;
        // Raising the generation is how a pending clear is dropped, since its callback stays
        // scheduled.
        ++lingerGeneration;
        if (tool) {
            shownTool = tool;
            shownDescription = description;
            return;
        }
        // If the tool ends at generation 5, the callback carries 5. A new tool within 2 s raises
        // the count to 6, the numbers no longer match, and the callback leaves the new tool in
        // place.
        const std::uint64_t generation = lingerGeneration;
        QPointer<NotchPanelModel> self(this);
        viewClock->later(toolLinger, [self, generation] {
            if (!self || self->lingerGeneration != generation) return;
            self->shownTool.reset();
            self->shownDescription.reset();
            Q_EMIT self->changed();
        });
        return;
    }
    // The same tool may report a new description while it runs. With no running tool this is
    // skipped, so a lingering tool keeps the description it ended with.
    if (tool && description != shownDescription) shownDescription = description;
}

// ----- what the island reads

PillDisplay NotchPanelModel::pill() const { return appState.rotation().collapsedPill(WallClock::now()); }

bool NotchPanelModel::wingsOutOfSight() const { return expanded() || !animationGate->isPanelVisible(); }

// Under the open panel, or while a rule hides the panel, the wings keep the session they showed, so
// a turn of the rotation changes nothing drawn (a hidden item that changes still costs a frame)
// until they are in sight again.
std::optional<std::string> NotchPanelModel::displaySessionKey() const {
    // The kept key is used only while its session still exists; once that is removed, the choice
    // below runs even out of sight.
    if (wingsOutOfSight() && lastDisplayedKey && appState.sessionMap().contains(*lastDisplayedKey))
        return lastDisplayedKey;
    // The rotation's session comes first, then the active one, then the first that can be drawn.
    // The final check against the map is what lets displaySession() call at() without risk of an
    // exception.
    std::optional<std::string> candidate = appState.rotation().rotatingSessionId();
    if (!candidate) candidate = appState.activeSessionId();
    if (!candidate) candidate = appState.rotation().firstDrawableSessionKey();
    if (!candidate || !appState.sessionMap().contains(*candidate)) return std::nullopt;
    return candidate;
}

// The pointer leads into the store's session map. Use it within the call and do not keep it,
// because the session may be removed later.
const SessionSnapshot* NotchPanelModel::displaySession() const {
    const std::optional<std::string> key = displaySessionKey();
    if (!key) return nullptr;
    return &appState.sessionMap().at(*key);
}

NotchPanelMetrics::Bar NotchPanelModel::barFacts() const {
    // The values follow the field order of Bar; reordering that struct would silently swap the two
    // flags.
    return {!appState.sessionMap().empty(), SettingsStore::defaults()->boolForKey("hideWhenNoSession"),
            appState.activeSessionCount(), appState.firedReminderStands()};
}

NotchPanelMetrics::Island NotchPanelModel::islandFacts() const {
    NotchPanelMetrics::Island island;
    island.bar = barFacts();
    island.surfaceOpen = appState.surface().isOpen();
    island.busy = isBusy(appState.status());
    island.displayedToolStatus = displayedToolStatusValue;
    island.prehover = hoverGate->phase() == NotchHoverPhase::prehover;
    island.idleHovered = hoverGate->idleHovered();
    // These two are remembered values from the tone change, not store facts, so the width follows
    // the fade's timing instead of the pill's current tone.
    island.pillWidthLit = widthLit;
    island.pillFarewellText = farewellText;
    return island;
}

PanelTooltipCenter* NotchPanelModel::tooltipCenter() const { return &PanelTooltipCenter::shared(); }

QString NotchPanelModel::surfaceKind() const { return appState.property("surfaceKind").toString(); }
bool NotchPanelModel::showBar() const { return NotchPanelMetrics::showBar(barFacts()); }
// An open surface alone is not enough: while the bar is hidden the island counts as closed, the
// same condition under which panelWidth() gives the open width.
bool NotchPanelModel::expanded() const { return showBar() && appState.surface().isOpen(); }

// With sessions present but the bar hidden, the answer is "empty"; "idle" needs no sessions and
// hideWhenNoSession off.
QString NotchPanelModel::closedRow() const {
    if (showBar()) return QStringLiteral("wings");
    const NotchPanelMetrics::Bar bar = barFacts();
    return !bar.hasSessions && !bar.hideWhenNoSession ? QStringLiteral("idle") : QStringLiteral("empty");
}

// The notch is tested before the setting, since a real notch leaves no room for text in the
// middle. There the tool's name goes to the wing through wingToolName().
QString NotchPanelModel::middlePiece() const {
    if (expanded()) return QStringLiteral("spacer");
    if (screen.hasNotch) return QStringLiteral("notchGap");
    return showToolStatus() ? QStringLiteral("toolStatus") : QStringLiteral("spacer");
}

double NotchPanelModel::middleMinimumWidth() const {
    return middlePiece() == QLatin1String("notchGap") ? NotchPanelMetrics::collapsedBase(screen) : 0;
}

double NotchPanelModel::islandWidth() const {
    return NotchPanelMetrics::panelWidth(screen, islandFacts(), pill(), pillTextWidth);
}

// relaxing is asked before the gate's curve, so the narrowing after a needs-you gets its own
// duration. Any curve name other than "close" uses the open duration.
int NotchPanelModel::widthMilliseconds() const {
    if (reduceMotion()) return 0;
    if (relaxing) return milliseconds(NotchAnimation::pillWidthRelax);
    return milliseconds(hoverGate->surfaceCurve() == QStringLiteral("close") ? NotchAnimation::close
                                                                              : NotchAnimation::open);
}

// Unlike the width, the fade does not drop to 0 under reduced motion but becomes a crossfade.
int NotchPanelModel::surfaceFadeMilliseconds() const {
    return milliseconds(reduceMotion() ? NotchAnimation::crossfade : NotchAnimation::open);
}

double NotchPanelModel::openWidth() const { return NotchPanelMetrics::openPanelWidth(screen); }

bool NotchPanelModel::prehoverLift() const {
    return !reduceMotion() && showBar() && !appState.surface().isOpen() && hoverGate->phase() == NotchHoverPhase::prehover;
}

// Uses amberLit, not the pill's tone, because the glow is switched by pillToneDidChange(). An open
// or hidden island shows none.
bool NotchPanelModel::glowLit() const { return showBar() && !appState.surface().isOpen() && amberLit; }

// Without a session the creature is drawn idle, with the primary source and empty project and pane
// keys. A session implies a key, which is why *key needs no check of its own. The identity is
// computed from the chosen creature key, which the mascot mode may make different from the
// displayed session's key.
QVariantMap NotchPanelModel::wingCreature() const {
    const SessionSnapshot* session = displaySession();
    const std::optional<std::string> key = displaySessionKey();
    const std::string source = session ? session->source : appState.primarySource();
    const std::optional<std::string> creatureKey = appState.islandCreatureKey(
        session ? key : std::nullopt, IslandMascotModes::fromRaw(SettingsStore::defaults()->stringForKey("islandMascotMode")));
    QVariantMap facts = session ? CreatureSeatFacts::of(*key, *session, false)
                                : QVariantMap{{QStringLiteral("status"), QStringLiteral("idle")},
                                              {QStringLiteral("overlay"), QStringLiteral("none")},
                                              {QStringLiteral("projectKey"), QString()},
                                              {QStringLiteral("paneKey"), QString()}};
    facts.insert(QStringLiteral("source"), qText(source));
    facts.insert(QStringLiteral("sessionKey"), qText(creatureKey.value_or("")));
    const auto project = session ? CreatureProjectKeys::creatureProjectKey(*session) : std::nullopt;
    const auto pane = session ? CreatureSeatFacts::paneKey(*session) : std::nullopt;
    facts.insert(QStringLiteral("identity"),
                 qText(CreatureSeatIdentity::identity(CreatureCast::shared(), creatureKey, project, pane, source)));
    return facts;
}

bool NotchPanelModel::isWriting() const {
    const SessionSnapshot* session = displaySession();
    return session &&
           (session->status == AgentActivity::working || session->status == AgentActivity::workingBackground);
}

double NotchPanelModel::caretOpacity(double time, bool isStill) const { return TypingCaretPulse::opacity(time, isStill); }

QString NotchPanelModel::needsYouText() const {
    const PillDisplay now = pill();
    return now.tone == PillTone::needsYou && now.text ? qText(*now.text) : QString();
}

// Empty on a screen without a notch, where the middle piece shows the tool instead. The limit here
// is 24, against 32 in toolStatusTool(), as a wing has less room.
QString NotchPanelModel::wingToolName() const {
    if (!screen.hasNotch || !showToolStatus() || !shownTool) return {};
    return qText(ToolNameDisplay::compact(*shownTool, 24));
}

QString NotchPanelModel::sessionCountText() const { return QString::number(appState.totalSessionCount()); }

// With the tool status off, the count is spoken as a phrase; otherwise the pill's text is spoken,
// or the bare number when the pill has none.
QString NotchPanelModel::sessionCountSpoken() const {
    if (!showToolStatus()) return qText(L10nPanelStrings().sessionCount(appState.totalSessionCount()));
    const PillDisplay now = pill();
    return now.text ? qText(*now.text) : sessionCountText();
}

bool NotchPanelModel::countInNeedsYouTone() const { return pill().tone == PillTone::needsYou; }

// Quiet hours count only while sound is on; with sound off this is false even inside the set
// hours.
bool NotchPanelModel::inQuietHours() const {
    return soundEnabled() && QuietState::hoursActive(*SettingsStore::defaults(), WallClock::now());
}

bool NotchPanelModel::glanceCompletionActive() const { return appState.completions().glanceCompletionActive(); }
bool NotchPanelModel::showToolStatus() const { return SettingsStore::defaults()->boolForKey("showToolStatus"); }

QString NotchPanelModel::toolStatusTool() const {
    return shownTool ? qText(ToolNameDisplay::compact(*shownTool, 32)) : QString();
}

// The full name, where toolStatusTool() gives a shortened one for display.
QString NotchPanelModel::toolStatusToolSpoken() const { return shownTool ? qText(*shownTool) : QString(); }

QString NotchPanelModel::toolStatusDescription() const {
    if (!shownTool || !shownDescription) return {};
    // A description on several lines (a shell call's carries its command) keeps to one, using
    // the row's room before it is cut.
    return qText(CommandSummary::oneLine(ToolNameDisplay::shortDescription(*shownDescription)));
}

// A lingering tool suppresses this for its 2 s. currentTool is asked as well because shownTool
// catches up only at the next refresh, and a tool that just started must not read as thinking.
bool NotchPanelModel::toolStatusThinking() const {
    const SessionSnapshot* session = displaySession();
    return !shownTool && session && session->status == AgentActivity::working && !session->currentTool;
}

QString NotchPanelModel::toolStatusSessionName() const {
    const std::optional<std::string> key = displaySessionKey();
    const SessionSnapshot* session = displaySession();
    if (!key || !session || session->status == AgentActivity::idle) return {};
    // The store keeps no herdr pane names yet, so the card's own title rungs decide.
    const std::optional<std::string> name = SessionDisplayName::resolved(*session, std::nullopt);
    return name ? qText(*name) : QString();
}

QString NotchPanelModel::toolStatusSessionKey() const {
    return QStringLiteral("center-project-") + qText(displaySessionKey().value_or(""));
}

QString NotchPanelModel::idleWord() const { return word(idleKeys(appState.idlePanelReason()).first); }
QString NotchPanelModel::idleTooltip() const { return word(idleKeys(appState.idlePanelReason()).second); }

bool NotchPanelModel::soundEnabled() const { return SettingsStore::defaults()->boolForKey("soundEnabled"); }

QString NotchPanelModel::soundSymbol() const {
    return soundEnabled() ? QStringLiteral("speaker.wave.2") : QStringLiteral("speaker.slash");
}

QString NotchPanelModel::soundLabel() const { return soundEnabled() ? word("mute") : word("enable_sound_tooltip"); }
QString NotchPanelModel::settingsLabel() const { return word("settings"); }
QString NotchPanelModel::quitLabel() const { return word("quit"); }
QString NotchPanelModel::quietHoursLabel() const { return word("quiet_hours"); }
QString NotchPanelModel::thinkingLabel() const { return word("thinking"); }

bool NotchPanelModel::focusLit() const { return FocusSwitch::lit(*SettingsStore::defaults()); }
QString NotchPanelModel::focusLabel() const { return word("focus_switch"); }
QString NotchPanelModel::focusHint() const { return word("focus_switch_tip"); }
QString NotchPanelModel::tipsLabel() const { return word("tips_title"); }

QString NotchPanelModel::approvalPromptId() const {
    const std::optional<PermissionRequest> shown = appState.shownAsks().shownPermissionRequest(appState.surface());
    return shown ? qText(shown->promptId) : QString();
}

QString NotchPanelModel::questionPromptId() const {
    const IslandSurface& surface = appState.surface();
    // The session id is dereferenced below, which relies on a question card's surface carrying
    // one; other kinds leave here with an empty id.
    if (surface.kind() != Kind::questionCard) return {};
    // A real question goes before the preview, so the preview's identity is used only when the
    // session has no visible question.
    const std::optional<QuestionRequest> question = appState.shownAsks().visibleQuestion(*surface.sessionId());
    if (question) return qText(question->promptId);
    // The store's preview question stands in, one card per session.
    return appState.previewQuestionPayload() ? qText(QuestionCardModel::previewIdentity(*surface.sessionId())) : QString();
}

QObject* NotchPanelModel::approvalCard() const { return approvalCardModel.get(); }
QObject* NotchPanelModel::questionCard() const { return questionCardModel.get(); }

// Part of a loop with the view: the view lays the card out in this viewport and reports its
// measured height, reportBriefHeight() stores it in briefNatural, and changed() brings the view
// back here. Outside approval and question cards, or with the bar hidden, the result is a default
// Brief.
PanelHeightLayout::Brief NotchPanelModel::brief() const {
    const Kind kind = appState.surface().kind();
    if (!showBar() || (kind != Kind::approvalCard && kind != Kind::questionCard)) return {};
    // Without a shared budget the same top band is used that the constructor gives the local one,
    // and usable stays empty because no limit is known.
    const double top = heightBudget ? heightBudget->topChrome() : screen.notchHeight + 0.5;
    const std::optional<double> usable = heightBudget ? heightBudget->usable() : std::nullopt;
    PanelHeightLayout::BriefUsage usage;
    usage.listsMeters = !usageValue.accounts.empty();
    usage.hostsDetails = usageValue.detailsHost.has_value();
    // A height reported earlier is ignored once there is no footer content, so the card gets that
    // room back.
    usage.naturalHeight = usageValue.hasFooterContent() ? budget().usageNaturalHeight() : 0;
    const double charge = PanelChromeCharge::current(0, appState.archiveUndo(), usage.naturalHeight) - 0.5;
    const double cards = PanelHeightLayout::cardBudget(SettingsStore::defaults()->integerForKey("maxVisibleSessions"));
    return PanelHeightLayout::brief(usable, top, charge, cards, budget().listColumn(), usage, briefNatural);
}

QVariantMap NotchPanelModel::usageHeaderFit() const {
    // The index is the enumerator's number, so the names must stay in the order of the enum; a new
    // kind without an entry would read past the end.
    static const char* const kinds[] = {"bars", "none", "state", "quiet", "offer"};
    return {{"kind", QString::fromLatin1(kinds[static_cast<int>(usageFit.meters.kind)])},
            {"width", usageFit.meters.width}};
}

// The room on one side of the header. An open width of 620 with a notch of 200 leaves (620 - 200)
// / 2 - 10 = 200 points; without a notch it is 620 / 2 - 6 = 304. A notch too wide for the panel
// gives 0, not a negative budget.
double NotchPanelModel::usageHeaderBudget() const {
    if (!expanded()) return 0;
    const double width = islandWidth();
    return std::max(0.0, screen.hasNotch ? (width - screen.notchW) / 2 - 10 : width / 2 - 6);
}

double NotchPanelModel::briefViewport() const { return brief().viewport; }
double NotchPanelModel::briefFooter() const { return brief().footer; }

// ----- actions

void NotchPanelModel::toggleSound() { SettingsStore::defaults()->set(!soundEnabled(), "soundEnabled"); }

void NotchPanelModel::flipFocus() { FocusSwitch::flip(*SettingsStore::defaults()); }

void NotchPanelModel::openSettings() {
    // show is a callable that may be unset; calling an empty std::function would throw.
    if (SettingsWindowController::shared().show) SettingsWindowController::shared().show();
}

void NotchPanelModel::quit() { PanelCommands::shared().terminate(); }

// The store counts the tips among the panel's popovers, so each opening must be matched by a
// closing call, or the popover would still count as open after it is gone.
void NotchPanelModel::tipsPopoverChanged(bool open) {
    if (open) appState.popovers().panelPopoverDidOpen(PanelPopover::tips());
    else appState.popovers().panelPopoverDidClose(PanelPopover::tips(), false, false);
}

QVariantList NotchPanelModel::tipsSections() const {
    const L10n& l10n = L10n::shared();
    const std::vector<TipsContent::Row> rows =
        TipsContent::rows(SettingsStore::defaults()->boolForKey("panelTabClickCombines"),
                          SettingsStore::defaults()->boolForKey("showUsageStats"), TipsCardSections::liveShortcuts());
    return TipsCardSections::sections(rows, [&l10n](std::string_view key) { return l10n[key]; },
                                      l10n.currentEffectiveLanguage());
}

QString NotchPanelModel::foldStateValue(bool open) const {
    return open ? word("fold_state_expanded") : word("fold_state_collapsed");
}

void NotchPanelModel::questionDraftChanged(const QString& promptId, const QString& text, const QVariantMap& answers,
                                           int questionIndex) {
    PromptDraft draft;
    draft.text = text.toStdString();
    // Answers are saved as text; a value that QVariant cannot turn into a string is saved as an
    // empty one.
    for (auto answer = answers.begin(); answer != answers.end(); ++answer) {
        draft.answers[answer.key().toStdString()] = answer.value().toString().toStdString();
    }
    draft.questionIndex = questionIndex;
    // An empty draft removes the saved one; a prompt without a draft binding saves nothing.
    appState.promptDrafts().save(draft, promptId.toStdString());
}

// Losing focus clears the engagement only if this prompt still holds it. When focus moves from A
// to B, B may report first; without the comparison, A's late report would clear B's engagement.
void NotchPanelModel::questionFocusChanged(const QString& promptId, bool focused) {
    const std::string id = promptId.toStdString();
    if (focused) {
        appState.pendingAsks().markPromptEngaged(id);
    } else if (appState.engagedPromptId() == id) {
        appState.setEngagedPromptId(std::nullopt);
    }
}

void NotchPanelModel::turnOnUsage() { usageTurnOn->press(*interaction); }

void NotchPanelModel::reportUsageHeight(double height, double displayScale) {
    budget().reportUsageNaturalHeight(height, displayScale);
}

// An empty frame means the bubble is gone and is stored as nullopt. Repeating the same frame, or
// the same absence, sends no signal.
void NotchPanelModel::reportTooltipBubble(const QRectF& frame) {
    const std::optional<QRectF> next = frame.isEmpty() ? std::nullopt : std::optional<QRectF>(frame);
    if (next == tooltipBubbleValue) return;
    tooltipBubbleValue = next;
    Q_EMIT tooltipBubbleChanged();
}

void NotchPanelModel::reportIslandHeight(double height) {
    // Stops an unchanged height from signalling again, which could keep a layout that depends on
    // it running in circles.
    if (height == islandHeightValue) return;
    islandHeightValue = height;
    Q_EMIT islandHeightChanged();
}

void NotchPanelModel::reportBriefHeight(double height, double displayScale) {
    // No value comes back for an unusable or unchanged height, and that ends the measuring loop
    // with brief(). At scale 2, a card reported as 100.3 is stored as 100.5; a second report of
    // 100.3 rounds to the same number and emits nothing.
    if (const std::optional<double> rounded = NotchPanelMetrics::reportedBriefHeight(height, displayScale, briefNatural)) {
        briefNatural = *rounded;
        Q_EMIT changed();
    }
}

} // namespace torvel
