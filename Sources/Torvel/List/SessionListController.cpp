/*
 * Turns the store's sessions, the settings and the views' reports into the rows of the list and
 * the plate, the cards' placements and the panel's layout. Changes note what is owed and queue one
 * call for the event loop, which rebuilds while the list is active. A change of cards alone is
 * first compared with the keys of the last build and may end there. A rebuild groups the cards,
 * charges heights, lays out, places cards and then fills the rows, each step reading what earlier
 * ones left in members. Clicks, menus and drags find their group by label in the last grouping and
 * write through the store.
 */
#include "Torvel/List/SessionListController.h"

#include "Torvel/ClaudeApp/ClaudeApp.h"
#include "Torvel/Creatures/MascotAnimationGate.h"
#include "Torvel/Card/Glyphs/SourceIcons.h"
#include "Torvel/Chrome/LimitNoticeBox.h"
#include "Torvel/Chrome/Tooltips/PanelTooltipCenter.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/List/Conversation/ConversationPreviewCenter.h"
#include "Torvel/List/GroupHeaderMenuBuilder.h"
#include "Torvel/L10n/L10nPanelStrings.h"
#include "Torvel/L10n/LocalizedCase.h"
#include "Torvel/L10n/TextLookup.h"
#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Organization/PanelProjectRuntime.h"
#include "Torvel/Panel/Motion/NotchAnimation.h"
#include "Torvel/Panel/Height/PanelChromeCharge.h"
#include "Torvel/Panel/Height/PanelHeightBudget.h"
#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Records/JumpRecords.h"
#include "Torvel/Store/Completion/JustDoneCards.h"
#include "Torvel/Store/Lists/ListReports.h"
#include "Torvel/Done/CardEngagement.h"
#include "Torvel/Store/Popovers/Popovers.h"
#include "Torvel/List/NeedsYouArrivalForm.h"
#include "Torvel/List/PriorityStripMark.h"
#include "Torvel/Organization/PanelOrganization.h"
#include "Torvel/Store/Cards/Archive.h"
#include "Torvel/Store/Cards/ArchiveUndo.h"
#include "Torvel/Store/Cards/CardIdSets.h"
#include "Torvel/Store/Cards/Placement.h"
#include "TorvelCore/List/Drag/DragEdgeScroll.h"
#include "TorvelCore/List/Drag/GroupMoveStore.h"
#include "TorvelCore/List/GroupHeaderFace.h"
#include "TorvelCore/List/GroupHeaderRules.h"
#include "TorvelCore/List/ListDrawReport.h"
#include "TorvelCore/List/ListHeightCharges.h"
#include "TorvelCore/List/ListRows.h"
#include "TorvelCore/List/PlateCoolingLook.h"
#include "TorvelCore/Organization/Presentation/ElapsedLabel.h"
#include "TorvelCore/Organization/Grouping/PanelCollapseStore.h"
#include "TorvelCore/Organization/Tabs/PanelTab.h"
#include "TorvelCore/Organization/Tabs/TabLens.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <QColor>
#include <QMetaObject>
#include <QQuickItem>

#include <utility>

namespace torvel {
namespace {

using namespace SessionListView;

// Both the check before a rebuild and the rebuild itself take their keys from these same reads, so
// the two can be compared.
SessionListKeys::StoreReads keyReads(const AppState& store) {
    return {store.cards(), store.panelArrangement(), store.cardIdSets(), store.panelOrganization().herdrWorkspaces};
}

// Every setting a rebuild reads.
constexpr std::string_view listSettings[] = {"maxVisibleSessions", "panelTabSelection", "panelChipPending",
                                             "panelChipDone",      "panelChipParked",   "showSubagentsBox",
                                             "tabResidueVisible",  "pinnedWorkspaces",  "pinnedSessions",
                                             "panelGroupOrder",    "panelCardOrder",    "panelCardHomes",
                                             "panelOrganizationV1", "panelTabClickCombines", "showUsageStats",
                                             // What the store's visibility rule reads.
                                             "hiddenSessionCwdPatterns", "showHeadlessRuns", "returnWindowHours"};

// An absent key takes the fallback instead of boolForKey's answer, so a setting that is on by
// default stays on until something is stored.
bool boolSetting(const UserDefaults& defaults, std::string_view key, bool fallback) {
    return defaults.objectForKey(key) ? defaults.boolForKey(key) : fallback;
}


QString qText(const std::string& text) { return QString::fromStdString(text); }

DragSectionKind dragKind(SectionKind kind) {
    switch (kind) {
    case SectionKind::needsYou: return DragSectionKind::needsYou;
    case SectionKind::workspace: return DragSectionKind::workspace;
    case SectionKind::trailing: return DragSectionKind::trailing;
    case SectionKind::bare: return DragSectionKind::bare;
    case SectionKind::justDone: return DragSectionKind::justDone;
    }
    // The switch has no default case, which lets the compiler warn when a new kind is missing
    // above; this return covers a value outside the enum.
    return DragSectionKind::bare;
}

// The sections as the rows draw them, for the drag rules.
std::vector<DragSection> dragSections(const std::vector<Section>& rest, const std::set<std::string>& collapsed,
                                      const std::set<std::string>& pinned) {
    std::vector<DragSection> sections;
    sections.reserve(rest.size());
    for (const Section& section : rest) {
        DragSection drawn;
        drawn.label = section.label;
        drawn.kind = dragKind(section.kind);
        drawn.source = section.source;
        drawn.renderedIds = renderedIds(section, collapsed);
        // The grouping seats pinned cards first.
        while (drawn.pinnedCount < static_cast<int>(drawn.renderedIds.size()) &&
               pinned.contains(drawn.renderedIds[static_cast<std::size_t>(drawn.pinnedCount)])) {
            // Counting stops at the first card that is not pinned: with a and b pinned, the drawn
            // order a, b, c gives 2, while c, a gives 0.
            ++drawn.pinnedCount;
        }
        drawn.collapsed = collapsed.contains(section.label);
        drawn.isUserPinned = section.isUserPinned;
        // The four hidden counts together: 2 working, 1 idle, 0 done and 1 pending make 4.
        drawn.hiddenCount = section.hiddenWorking + section.hiddenIdle + section.hiddenDone + section.hiddenPending;
        drawn.isArrangeHeld = section.isArrangeHeld;
        sections.push_back(std::move(drawn));
    }
    return sections;
}

DragFrames dragFrames(const CardFrameStore::Frames& frames) {
    DragFrames converted;
    converted.reserve(frames.size());
    for (const auto& [key, frame] : frames) converted.push_back({key, frame});
    return converted;
}

// A motion as a view's animation takes it: milliseconds and an easing bezier curve.
QVariantMap timingForViews(const NotchCurve& timing) {
    // Seconds become whole milliseconds, 0.25 giving 250. Qt's bezier easing takes two control
    // points and an end point, and the end of a full curve is 1, 1.
    return {{"duration", static_cast<int>(timing.duration * 1000)},
            {"curve", QVariantList{timing.curve.x1, timing.curve.y1, timing.curve.x2, timing.curve.y2, 1.0, 1.0}}};
}

// The order of the tests is the order of precedence: asking beats sealed, and sealed beats
// running. A sealed session that is still working reads "chip_done"; once it needs input it reads
// "status_waiting".
std::string stateWordKey(const SessionSnapshot& session, bool sealed) {
    if (session.status == AgentActivity::needsInput || session.reminderHasRung()) return "status_waiting";
    if (sealed) return "chip_done";
    if (session.status == AgentActivity::working || session.status == AgentActivity::workingBackground) {
        return "status_running";
    }
    return "status_idle";
}

} // namespace

SessionListController::SessionListController(QObject* parent)
    : QObject(parent), dragController(new SessionListDragController(dragHost(), this)),
      localUsageBudget(new PanelHeightBudget(std::nullopt, 0, this)) {
    // The local budget stands in while no shared one is set, so its usage height has to lead to a
    // new layout just as the shared one's does.
    connect(localUsageBudget, &PanelHeightBudget::usageNaturalHeightChanged, this,
            &SessionListController::remarkLayout);
    connect(dragController, &SessionListDragController::dragChanged, this,
            [this] { setDragInProgress(dragController->dragActive()); });
    std::shared_ptr<UserDefaults> defaults = SettingsStore::defaults();
    // Read from the settings once; from here on toggleCollapsed changes this set and the stored
    // one together.
    collapsed = PanelCollapseStore::load(*defaults);
    for (std::string_view key : listSettings) {
        settingObservations.push_back(defaults->observe(std::string(key), [this](const auto&) { scheduleRebuild(); }));
    }
    connect(&L10n::shared(), &L10n::languageChanged, this, &SessionListController::scheduleRebuild);
    // Usage turned off takes the footer's height out of the panel's layout.
    settingObservations.push_back(defaults->observe("showUsageStats", [this](const auto&) {
        // A usage view that is gone may report no height any more, so the last one is overwritten
        // with 0 here.
        if (!showsUsage()) usageBudget().reportUsageNaturalHeight(0, 1);
    }));
}

SessionListController::~SessionListController() = default;

AppState* SessionListController::store() const { return storeValue.data(); }
PanelHeightBudget* SessionListController::budget() const { return budgetValue.data(); }
QObject* SessionListController::storeObject() const { return storeValue.data(); }
QObject* SessionListController::usageObject() const { return storeValue ? &storeValue->usageObject() : nullptr; }
// An object that is not an AppState casts to null and so clears the store, just as passing null
// does.
void SessionListController::setStoreObject(QObject* store) { setStore(qobject_cast<AppState*>(store)); }
QObject* SessionListController::budgetObject() const { return budgetValue.data(); }

void SessionListController::setBudgetObject(QObject* budget) {
    PanelHeightBudget* next = qobject_cast<PanelHeightBudget*>(budget);
    // Setting the same budget again returns early, which spares follow's dropping of the memos and
    // the rebuild it schedules.
    if (next == budgetValue) return;
    budgetValue = next;
    follow();
    Q_EMIT budgetChanged();
}

void SessionListController::setStore(AppState* store) {
    if (store == storeValue) return;
    storeValue = store;
    follow();
    Q_EMIT storeChanged();
}

void SessionListController::setReads(SessionListReads next) {
    reads = std::move(next);
    follow();
}

void SessionListController::follow() {
    // Old connections go first, so follow can run any number of times without a signal arriving
    // twice or a former store still being heard.
    for (const QMetaObject::Connection& connection : connections) disconnect(connection);
    connections.clear();
    // Another store's revisions, or other reads, say nothing about the facts taken so far.
    listKeys.forget();
    rowsMemo.forget();
    plateMemo.forget();
    auto watch = [this](auto* sender, auto signal) {
        connections.push_back(connect(sender, signal, this, &SessionListController::scheduleRebuild));
    };
    if (AppState* store = storeValue.data()) {
        // The one store signal that goes to cardsChanged: it may end without a rebuild when the
        // keys have not moved. The signals passed to watch owe a rebuild whatever the keys say.
        connections.push_back(connect(store, &AppState::sessionsChanged, this, &SessionListController::cardsChanged));
        watch(store, &AppState::pinnedSessionIdsChanged);
        watch(store, &AppState::sealedSessionIdsChanged);
        watch(store, &AppState::pendingSessionIdsChanged);
        watch(store, &AppState::focusFinishingSessionIdsChanged);
        watch(store, &AppState::limitFilterActiveChanged);
        watch(store, &AppState::engagedPlacesChanged);
        watch(store, &AppState::jumpFailuresChanged);
        watch(store, &AppState::panelPopoversOpenChanged);
        watch(store, &AppState::surfaceChanged);
        watch(&store->panelArrangement(), &PanelArrangement::organizationChanged);
        watch(store, &AppState::needsYouMovesChanged);
        watch(store, &AppState::justDoneChanged);
        watch(store, &AppState::limitBoxDismissedStallsChanged);
        watch(store, &AppState::claudeBlindNoticeShownChanged);
        watch(store, &AppState::archiveUndoStackChanged);
    }
    if (ResolutionCenter* resolution = reads.resolution.data()) {
        watch(resolution, &ResolutionCenter::rowsChanged);
        watch(resolution, &ResolutionCenter::plateHeldChanged);
        watch(resolution, &ResolutionCenter::plateReleasingChanged);
    }
    // The budget answers the heights the list charged it: the window's new size comes back here.
    if (PanelHeightBudget* budget = budgetValue.data()) {
        for (auto signal : {&PanelHeightBudget::usableChanged, &PanelHeightBudget::topChromeChanged,
                            &PanelHeightBudget::usageNaturalHeightChanged}) {
            connections.push_back(connect(budget, signal, this, &SessionListController::remarkLayout));
        }
    }
    scheduleRebuild();
}

void SessionListController::setOnlySessionId(std::optional<std::string> id) {
    if (id == onlySessionIdValue) return;
    onlySessionIdValue = std::move(id);
    scheduleRebuild();
    Q_EMIT onlySessionIdChanged();
}

QString SessionListController::onlySessionIdForViews() const { return qText(onlySessionIdValue.value_or("")); }

void SessionListController::setOnlySessionIdForViews(const QString& id) {
    // For the views an empty string stands for no single session, here and in the getter, since a
    // QString property has no empty optional.
    setOnlySessionId(id.isEmpty() ? std::nullopt : std::optional(id.toStdString()));
}

void SessionListController::setDragInProgress(bool dragging) {
    if (dragging == dragInProgressValue) return;
    dragInProgressValue = dragging;
    Q_EMIT dragInProgressChanged();
}

QString SessionListController::plateLabel() const { return plate ? qText(plate->label) : QString(); }

void SessionListController::setActive(bool active) {
    if (active == activeValue) return;
    activeValue = active;
    // Cards already on the plate when the list shows again do not travel.
    if (!activeValue) travel.reset();
    // Debts noted while the list was inactive are kept, because queueRebuild refuses to queue
    // then. Ten changes behind a hidden list are paid with one call when it shows again.
    if (activeValue && (rebuildOwed || cardsOwed)) queueRebuild();
    Q_EMIT activeChanged();
}

void SessionListController::scheduleRebuild() {
    rebuildOwed = true;
    queueRebuild();
}

void SessionListController::cardsChanged() {
    // Kept apart from rebuildOwed: this debt may be dismissed by the keys, that one may not.
    cardsOwed = true;
    queueRebuild();
}

void SessionListController::queueRebuild() {
    // One call is enough for a turn: later changes in it find the flag set and only add to the
    // debts the queued call will read.
    if (rebuildQueued || !activeValue) return;
    rebuildQueued = true;
    QMetaObject::invokeMethod(this, &SessionListController::rebuildIfOwed, Qt::QueuedConnection);
}

void SessionListController::rebuildIfOwed() {
    // Cleared first, so a change made during the rebuild can queue the next call.
    rebuildQueued = false;
    // The list may have gone inactive since the call was queued. The debts stay set for setActive
    // to find.
    if (!activeValue) return;
    // Most hook events change only what the card itself draws: the list stays as it stands. Groups
    // drawn by another reader may follow anything of the cards, so they always rebuild.
    bool keysTaken = false;
    // exchange stands first so that the card debt is cleared even when a rebuild is owed anyway.
    // The keys are compared only if cards are the sole reason.
    if (std::exchange(cardsOwed, false) && !rebuildOwed && storeValue) {
        // take stands left of the or, so the keys are brought up to date even when panelGroups
        // forces the rebuild.
        rebuildOwed = listKeys.take(keyReads(*storeValue), reads) || reads.panelGroups;
        keysTaken = true;
    }
    if (!rebuildOwed) return;
    // Cleared before the call: a rebuild scheduled from inside it stays owed for the next turn.
    rebuildOwed = false;
    rebuild(keysTaken);
}

// The facts from which a card's height is charged. A session the store does not have gives
// nullopt, which the height estimate for views turns into 0.
std::optional<ListCardFacts> SessionListController::cardFacts(const std::string& id) const {
    const AppState* store = storeValue.data();
    auto found = store->sessionMap().find(id);
    if (found == store->sessionMap().end()) return std::nullopt;
    const SessionSnapshot& session = found->second;
    ListCardFacts facts;
    facts.status = session.status;
    facts.isCowork = session.source == "cowork";
    facts.showsStallLine = isStalled(session);
    facts.hasJumpFailure = store->jumpRecords().failures().contains(id);
    // A Cowork card's well is not asked about; its two reveal facts keep their defaults.
    if (!facts.isCowork) {
        facts.wellReveal = reads.wellReveal(id);
        facts.wellRevealSettled = reads.settledWellReveal(id);
    }
    // A cooling card is charged as it stood while it asked.
    const std::optional<SessionSnapshot> frozen =
        reads.resolution ? reads.resolution->frozen(id) : std::optional<SessionSnapshot>();
    facts.subagentRailMounts = reads.subagentRailMounts(frozen ? *frozen : session);
    facts.subagentWordLines = reads.subagentWordLines(frozen ? *frozen : session);
    // This reader may be unset, which counts as a grid that does not wrap.
    facts.subagentGridWraps = reads.subagentGridWraps && reads.subagentGridWraps(frozen ? *frozen : session);
    return facts;
}

// Builds everything the views draw from the store as it stands now. keysTaken says that
// rebuildIfOwed has just taken the keys for this build, so they are not taken twice.
void SessionListController::rebuild(bool keysTaken) {
    ++rebuildCountValue;
    cardsOwed = false;
    AppState* store = storeValue.data();
    if (store) {
        // The keys follow what the rows are built from, so the next card change compares with it.
        if (!keysTaken) listKeys.take(keyReads(*store), reads);
    } else {
        listKeys.forget();
        grouping = {};
        undoNoticeValue.clear();
        plate.reset();
        plateReleasingValue = false;
        plateCoolingValue.clear();
        placements.clear();
        rowsModel.apply({});
        plateModel.apply({});
        // Sent for an empty list too: ListCardModels answers it by letting go of the models whose
        // placements have just been cleared.
        Q_EMIT rebuilt();
        return;
    }
    const UserDefaults& defaults = *SettingsStore::defaults();
    const AppState::Sessions& sessions = store->sessionMap();
    // The grouping's input holds the card sets the rest of the rebuild reads too.
    GroupingInput input;
    input.sealed = store->cardIdSets().sealedSessionIds();
    // sealed and pending are references into input and are used down to the last rows. input must
    // not be moved as a whole before then; moving its membership out, as done below, does not
    // touch them.
    const std::set<std::string>& sealed = input.sealed;
    const std::set<std::string> hidden = store->cardIdSets().hiddenSessionIds();
    input.pending = store->cardIdSets().pendingSessionIds(sealed);
    const std::set<std::string>& pending = input.pending;
    const std::set<PanelTab> visibleTabs =
        PanelTabs::visibleTabs(boolSetting(defaults, "panelChipPending", true), boolSetting(defaults, "panelChipDone", true),
                               boolSetting(defaults, "panelChipParked", true));
    // The stored choice is cut down to the tabs that are visible, then written to its storage form
    // and read back, so what the list uses is exactly what that form can express.
    const TabSelection selection = TabSelection::fromStorageString(
        TabSelection::fromStorageString(defaults.stringForKey("panelTabSelection").value_or(""))
            .sanitized(visibleTabs)
            .storageString());
    const std::string lang = L10n::shared().currentEffectiveLanguage();

    // A supplied reader of groups takes the place of the store's own arrangement; both get the
    // same sessions and the same hidden ids.
    input.panel = reads.panelGroups ? reads.panelGroups(sessions, hidden)
                                    : store->panelArrangement().panelGroups(sessions, hidden);
    input.onlySessionId = onlySessionIdValue;
    input.arrangeHeldGroups = store->panelArrangement().heldGroups();
    const JustDoneMoments& justDone = store->justDoneCards().justDone();
    // Holding and retaining copy every tab's cards: only while some card is held or engaged.
    input.membership = store->archive().tabMembership(sealed, hidden, pending);
    if (!justDone.heldTabs().empty()) input.membership = input.membership.holding(justDone.heldTabs());
    if (const auto& engagedTabs = store->cardEngagement().engagedCardTabs(); !engagedTabs.empty()) {
        input.membership = input.membership.retaining(engagedTabs);
    }
    input.selection = selection;
    input.justDoneSeats = justDone.seatIds();
    input.justDoneSeatOrder = justDone.seatOrder();
    input.justDoneFrozenOrders = justDone.frozenOrders();
    const std::vector<std::string>& pinnedWorkspaces = store->panelArrangement().panelPins().pinnedWorkspaces;
    input.pinnedWorkspaces = {pinnedWorkspaces.begin(), pinnedWorkspaces.end()};
    input.engagedCardIds = store->cardEngagement().engagedCardIds();
    input.engagedRetention = store->cardEngagement().engagedRetention();
    input.limitFilterActive = store->limitFilterActive();
    input.plateHeld = reads.plateHeld();
    input.needsYouLabel = LocalizedCase::uppercased(L10n::text("status_waiting", lang), lang);
    grouping = groupedSessions(input, sessions);
    // Reported before membership is moved out of input a few lines down; after the move there
    // would be nothing dependable left to report.
    store->listReports().setLastListMembership(input.membership);
    ListDrawReport report = ListDrawReport::of(grouping.sections);
    store->listReports().noteListOrder(std::move(report.order));
    store->listReports().noteListPlace(std::move(report.groups), std::move(report.plate));
    membership = std::move(input.membership);
    selectionValue = selection;
    visibleTabsValue = visibleTabs;

    // A list limited to one session is the completion card: it has no plate, no tabs and no
    // notices, and it reads the height column without writing it.
    const bool completion = onlySessionIdValue.has_value();
    plate.reset();
    // The sections under the plate, which the rows are made of.
    ListRowsInput rowsInput;
    // Rows name their section by its index in rest, so rest has to keep its order from listRows
    // through rowContents.
    std::vector<Section>& rest = rowsInput.rest;
    for (const Section& section : grouping.sections) {
        // The first needs-you section becomes the plate and leaves the rows. On a completion card
        // it stays in rest, so the asking card is still drawn as a row.
        if (!completion && !plate && section.kind == SectionKind::needsYou) {
            plate = section;
            continue;
        }
        rest.push_back(section);
    }

    const CardFactsLookup facts = [this](const std::string& id) { return cardFacts(id); };
    const bool showSubagents = boolSetting(defaults, "showSubagentsBox", true);
    PlateChargeInput plateInput;
    if (plate) {
        // One engaged card is enough to count the whole plate as engaged, which also keeps it from
        // being shown as releasing below.
        plateInput.ids = plate->ids;
        plateInput.engaged = std::any_of(plate->ids.begin(), plate->ids.end(),
                                         [&](const std::string& id) { return input.engagedCardIds.contains(id); });
    }
    // This is the answer of the previous rebuild: whether the plate scrolls now is known only
    // after the layout, which in turn needs this charge.
    plateInput.lastPlateScrolls = lastPlateScrolls;
    plateInput.showSubagentsBox = showSubagents;
    // The live list draws each card's subagent grid under its creature, with the words beside it.
    plateInput.subagentsUnderCreatureWithWords = true;
    // The measured height is asked for with the ids now on the plate, so the measurement can tell
    // which set of cards the question is about.
    if (plate) plateInput.measuredHeight = plateMeasurement.height(plate->ids);
    const PlateCharge charge = plateCharge(plateInput, facts);
    plateReleasingValue = reads.resolution && reads.resolution->plateReleasing() && !plateInput.engaged;
    plateCoolingValue.clear();
    if (plate && reads.resolution) {
        for (const std::string& id : plate->ids) {
            // Cards that are not cooling get no entry, so a view that finds none for its id has no
            // cooling look to apply.
            if (!reads.resolution->isCooling(id)) continue;
            const PlateCoolingLook look = PlateCoolingLook::make(true, reads.resolution->warmth(id));
            plateCoolingValue.insert(qText(id), QVariantMap{{QStringLiteral("saturation"), look.saturation},
                                                            {QStringLiteral("opacity"), look.opacity},
                                                            {QStringLiteral("takesPointer"), look.takesPointer}});
        }
    }

    limitPlan.reset();
    // Only a stalled card raises the notice, and most rebuilds have none to look for.
    const bool anyStall =
        std::any_of(sessions.begin(), sessions.end(), [](const auto& card) { return card.second.limitStall.has_value(); });
    if (!completion && anyStall) {
        limitPlan = LimitNoticePlan::derive(sessions, drawableIds(grouping.sections, collapsed),
                                            store->listReports().limitBoxDismissedStalls());
    }
    claudeNoticeShown = !completion && store->claudeApp().claudeBlindNoticeShown();
    // True as soon as one session is not hidden: of three sessions with two hidden, the third is
    // enough. It decides on the tab row's height and on the lines for a filtered tab.
    drawableValue = !completion && std::any_of(sessions.begin(), sessions.end(),
                                               [&](const auto& card) { return !hidden.contains(card.first); });
    const double firstRest = firstRestCardCharge({rest, collapsed, showSubagents}, frameStore, facts);
    PanelHeightBudget* budget = budgetValue.data();
    if (completion) {
        // The completion card takes over the column the full list last left in the budget, and
        // line by line computes none of its own. setListColumn further down is skipped for it too,
        // so one card cannot overwrite the heights of the whole list.
        columnValue = budget ? budget->listColumn() : PanelHeightLayout::Column{};
    } else {
        columnValue = {};
        // The tab row is charged its 39 only when there is a card to draw; with all sessions
        // hidden it costs nothing.
        columnValue.tabs = drawableValue ? 39 : 0;
        columnValue.plate = charge.charge;
        columnValue.notice = limitPlan ? LimitNoticeBox::estimatedHeight : 0;
        columnValue.appNotice = claudeNoticeShown ? LimitNoticeBox::estimatedHeight : 0;
        columnValue.firstRestCard = firstRest;
        columnValue.plateHeldInline = charge.heldInline;
    }
    // An unset limit counts as 5; a stored value, including 0, is passed on as it is.
    const std::int64_t maxVisible = defaults.objectForKey("maxVisibleSessions") ? defaults.integerForKey("maxVisibleSessions") : 5;
    const double usageNatural = showsUsage() ? usageBudget().usageNaturalHeight() : 0;
    const double footer = PanelChromeCharge::current(0, store->archiveUndo(), usageNatural) - PanelHeightLayout::hairline;
    // usable may be absent, as it is without a budget; it is handed on as an optional so the
    // layout can tell no known height from a height of 0.
    layout = PanelHeightLayout::list(budget ? budget->usable() : std::nullopt, budget ? budget->topChrome() : 0,
                                     PanelHeightLayout::cardBudget(maxVisible), footer, columnValue);
    if (completion) {
        // The completion card's foot shows a single card's undo only. Without it there is no floor
        // until the usage presentation says whether it lists meters.
        const double undoRow = store->archiveUndo().archiveUndoOffer() ? PanelHeightLayout::undoRow : 0;
        // The general layout goes in as the starting point and the result replaces it, so this has
        // to follow the call above.
        layout = PanelHeightLayout::completion(layout, budget ? budget->topChrome() : 0, usageNatural + undoRow,
                                               undoRow, completionMeasurement.naturalHeight(onlySessionIdValue));
    }
    const std::optional<ArchiveUndoWords> undoWords = store->archiveUndo().archiveUndoWords(!completion);
    undoNoticeValue = undoWords ? qText(undoWords->notice(textLookupIn(lang))) : QString();
    // Asked after the layout because it needs the plate's ceiling. The answer is kept for the next
    // rebuild's charge.
    const bool scrolls = SessionListView::plateScrolls(plateInput, charge, layout.plateCeiling);
    lastPlateScrolls = scrolls;
    if (budget && !completion) budget->setListColumn(columnValue);

    rowsInput.collapsedGroups = collapsed;
    rowsInput.tabLines = drawableValue && !selection.isAll();
    // An empty grouping also passes this test, so a tab without a single section counts as empty,
    // like one that shows just the plate and the just-done lane.
    const bool onlyPlateAndLane = std::all_of(grouping.sections.begin(), grouping.sections.end(), [](const Section& s) {
        return s.kind == SectionKind::needsYou || s.kind == SectionKind::justDone;
    });
    rowsInput.tabEmpty = onlyPlateAndLane;
    rowsInput.tabResidue = boolSetting(defaults, "tabResidueVisible", false) &&
                           (grouping.residue.groups > 0 || grouping.residue.cards > 0);
    // With one session there is nothing further to expand to; the link starts at two.
    rowsInput.expandLink = completion && sessions.size() >= 2;
    // Placements come before the rows: a view created for a new row asks for its card's model, and
    // ListCardModels gives none for a card without a placement.
    placeCards(rest, sealed);
    // Taken before the rows change, while the frames still show where the moved cards stood.
    // The store's last move onto the plate: its token is new with every move.
    std::set<std::string> arriving = store->listReports().needsYouArrivingIds();
    travel.sources(store->listReports().needsYouMoveToken(), [&] {
        return needsYouSources(menusActiveValue, arriving, frameStore.frames(), visibleDocument, documentOrigin);
    });
    // Moved only now, because the function passed to travel above reads arriving by reference.
    arrivingIds = std::move(arriving);
    // The headers' moves are among these; taken once for all of them.
    const std::vector<Section> groups = groupSections();
    rowsModel.apply(rowContents(listRows(rowsInput), rest, groups, sealed, lang, rowsMemo));
    dragController->setGroupSections(dragSections(rest, collapsed, store->cardIdSets().pinnedSessionIds()));

    std::vector<ListRow> plateCards;
    if (plate) {
        // Plate rows carry section -1, so rowContents leaves out the section's label, count and
        // pin state for them. Without a plate the list stays empty and the model is cleared.
        for (const std::string& id : plate->ids) plateCards.push_back({ListRow::Kind::card, "c:" + id, -1, id});
    }
    // The plate has its own memo, because each call of rowContents begins and ends the memo it is
    // given.
    plateModel.apply(rowContents(plateCards, rest, groups, sealed, lang, plateMemo));
    // Last, when placements, layout and both row models belong to the same build; listeners read
    // them straight away.
    Q_EMIT rebuilt();
}

// Writes the placement of each card the sections draw, the plate's first. A pass number stamps
// what was written: in pass 8, an entry still stamped 7 belongs to a card that left and is erased
// at the end.
void SessionListController::placeCards(const std::vector<Section>& rest, const std::set<std::string>& sealed) {
    const AppState::Sessions& sessions = storeValue->sessionMap();
    const bool completion = onlySessionIdValue.has_value();
    const JustDoneMoments& justDone = storeValue->justDoneCards().justDone();
    // A placement holds room for a whole card: they are written over where they stand, not made anew.
    ++placementPass;
    const auto place = [&](const Section& section) {
        // Bare sections, and the needs-you section of a completion card, give their cards no pin
        // key.
        const bool keyed = section.kind == SectionKind::workspace || section.kind == SectionKind::trailing ||
                           section.kind == SectionKind::justDone || (section.kind == SectionKind::needsYou && !completion);
        for (const std::string& id : section.ids) {
            const auto session = sessions.find(id);
            if (session == sessions.end()) continue;
            PlacedCard& placed = placements[id];
            // The first section that draws the card places it.
            if (placed.pass == placementPass) continue;
            placed.pass = placementPass;
            // The entry may hold the values of an earlier pass, so each field has to be assigned
            // here, also where the new value is none; a field left out would keep its old state.
            SessionCardPresentation::Placement& placement = placed.placement;
            placement.isCompletion = completion;
            placement.isPinned = section.isPinned;
            placement.isSealed = sealed.contains(id);
            placement.isJustDone = justDone.sessionIds().contains(id);
            placement.onJustDonePlate = section.kind == SectionKind::justDone;
            const auto token = justDone.momentTokens().find(id);
            // A card without a just-done moment gets 0, which also wipes the token of an earlier
            // moment.
            placement.doneMomentToken = token != justDone.momentTokens().end() ? token->second : 0;
            placement.pinKey = keyed ? std::optional(storeValue->panelArrangement().pinKey(id, session->second)) : std::nullopt;
            placement.coolingSnapshot = reads.resolution ? reads.resolution->frozen(id) : std::nullopt;
        }
    };
    if (plate) place(*plate);
    for (const Section& section : rest) place(section);
    std::erase_if(placements, [this](const auto& placed) { return placed.second.pass != placementPass; });
}

void SessionListController::reportListViewport(double x, double y, double width, double height, double originX,
                                                double originY) {
    // Only noted: the next rebuild reads it to find where cards moving to the plate stood.
    // Scrolling therefore causes no rebuild from here.
    visibleDocument = PanelRect{x, y, width, height};
    documentOrigin = {originX, originY};
}

// Tells the view of a plate card how to bring it in. "none" comes without timing, "fade" with
// duration and curve, and "travel" also with the x and y to start from.
QVariantMap SessionListController::plateArrival(const QString& id) const {
    const std::string key = id.toStdString();
    std::optional<QRectF> from;
    if (const std::optional<PanelRect> source = travel.source(key)) {
        from = QRectF(source->x, source->y, source->width, source->height);
    }
    // The plate counts as a scroller of its own only while menus are active and it scrolls; a card
    // then fades even if its earlier frame is known.
    const NeedsYouArrivalForm form = NeedsYouArrivalForm::choose(arrivingIds.contains(key),
                                                                 MascotAnimationGate::shared().reduceMotion(),
                                                                 menusActiveValue && plateScrolls(), from);
    QVariantMap arrival{{"kind", "none"}};
    if (form.kind() == NeedsYouArrivalForm::Kind::instant) return arrival;
    arrival["kind"] = form.kind() == NeedsYouArrivalForm::Kind::travel ? "travel" : "fade";
    if (form.source()) {
        arrival["x"] = form.source()->x();
        arrival["y"] = form.source()->y();
    }
    // The fallback curve satisfies the optional: a travel and a fade both have a timing, and the
    // instant form has already returned.
    arrival.insert(timingForViews(form.insertionTiming().value_or(NotchCurve{})));
    return arrival;
}

bool SessionListController::showsUsage() const { return boolSetting(*SettingsStore::defaults(), "showUsageStats", true); }

// There is a budget to report to and read from even before the panel sets one, so callers need no
// null check.
PanelHeightBudget& SessionListController::usageBudget() {
    return budgetValue ? *budgetValue : *localUsageBudget;
}

void SessionListController::reportUsageNaturalHeight(double height, double scale) {
    usageBudget().reportUsageNaturalHeight(height, scale);
}

QVariant SessionListController::limitNoticeSentence() const {
    // An invalid QVariant reaches QML as undefined, which lets a view tell no sentence from an
    // empty one.
    return limitPlan && limitPlan->sentence ? QVariant(qText(*limitPlan->sentence)) : QVariant();
}

bool SessionListController::limitFiltering() const { return storeValue && storeValue->limitFilterActive(); }

void SessionListController::toggleLimitFilter() {
    if (AppState* store = storeValue.data()) store->setLimitFilterActive(!store->limitFilterActive());
}

void SessionListController::dismissLimitNotice() {
    AppState* store = storeValue.data();
    if (!store || !limitPlan) return;
    // Records the very stalls the notice was about; the next rebuild passes them to the plan's
    // derivation. The filter is switched off with the notice, so the list does not stay filtered
    // after it.
    store->listReports().setLimitBoxDismissedStalls(limitPlan->stalls);
    store->setLimitFilterActive(false);
}

void SessionListController::dismissClaudeNotice() {
    if (AppState* store = storeValue.data()) store->dismissClaudeBlindNotice();
}

bool SessionListController::takePlateGrowth() {
    // Reduced motion is tested first, and then the growth owed is not taken from travel at all.
    return !MascotAnimationGate::shared().reduceMotion() && travel.takeGrowthOwed();
}

QVariantMap SessionListController::plateGrowthTiming() const { return timingForViews(NotchAnimation::needsYouMove); }

std::optional<SessionCardPresentation::Placement> SessionListController::cardPlacement(const std::string& id) const {
    auto found = placements.find(id);
    if (found == placements.end()) return std::nullopt;
    return found->second.placement;
}

// Fills in the words and marks of the given rows, one content for each row and in the same order.
// Titles and header faces come from the memo where the cards' revisions vouch for them, and are
// made anew where they do not.
std::vector<ListRowContent> SessionListController::rowContents(const std::vector<ListRow>& rows,
                                                               const std::vector<Section>& rest,
                                                               const std::vector<Section>& groups,
                                                               const std::set<std::string>& sealed,
                                                               const std::string& lang, SessionListRowMemo& memo) const {
    const AppState& store = *storeValue;
    memo.begin(lang);
    const std::string terminalWord = L10n::text("terminal_group_header", lang);
    const L10nPanelStrings strings(lang);
    // Each section's label once for all of its rows.
    std::vector<QString> sectionLabels;
    sectionLabels.reserve(rest.size());
    for (const Section& section : rest) sectionLabels.push_back(qText(section.label));
    std::vector<ListRowContent> contents;
    contents.reserve(rows.size());
    for (const ListRow& row : rows) {
        ListRowContent content;
        content.row = row;
        // Null for a row without a section, such as a plate card. Header and strip rows
        // dereference it below without a test, so they must come with an index into rest.
        const Section* section = row.section >= 0 ? &rest[static_cast<std::size_t>(row.section)] : nullptr;
        if (section) {
            content.sectionLabel = sectionLabels[static_cast<std::size_t>(row.section)];
            content.count = section->count;
            content.userPinned = section->isUserPinned;
            content.pinnable = section->kind == SectionKind::workspace || section->kind == SectionKind::trailing;
            content.hovered = hoveredGroupLabel == section->label;
        }
        switch (row.kind) {
        case ListRow::Kind::header:
        case ListRow::Kind::strip: {
            SessionListRowMemo::HeaderInputs inputs;
            inputs.strip = row.kind == ListRow::Kind::strip;
            inputs.collapsed = collapsed.contains(section->label);
            inputs.canMoveUp = canMoveGroup(*section, groups, -1);
            inputs.canMoveDown = canMoveGroup(*section, groups, +1);
            // One card in flight is enough to bypass the memo for the whole header: of three cards
            // with the second in flight, settled ends false and the words are made afresh.
            bool settled = !store.cardRevisions.everyCardInFlight();
            inputs.cardRevisions.reserve(section->ids.size());
            for (const std::string& id : section->ids) {
                settled = settled && !store.cardRevisions.cardsInFlight().contains(id);
                // Listed in the section's own order, one revision for each card, so the memo can
                // compare a header's cards with those it was made from.
                inputs.cardRevisions.push_back(store.cardRevisions.of(id));
            }
            const auto make = [&] {
                const std::string text = coworkGroupDisplayLabel(section->kind == SectionKind::trailing,
                                                                 section->source, section->label, terminalWord);
                SessionListRowMemo::HeaderWords made;
                // A family header is capitalised by English rules in every language. Turkish
                // rules, for one, would turn an i into a dotted capital İ and so change the name.
                made.title = qText(LocalizedCase::uppercased(text, isFamilyHeader(section->label) ? "en" : lang));
                // The strip's summary and dots are made for a folded group only; an open header
                // leaves both empty.
                if (inputs.strip) {
                    made.detail = qText(CollapsedStripFace::summary(*section, strings));
                    made.dots = CollapsedStripFace::dots(*section);
                }
                made.face = headerFace(*section, headerMenuModel(*section, groups, collapsed, store.sessionMap()),
                                       inputs.strip, text, lang);
                return made;
            };
            const SessionListRowMemo::HeaderWords words =
                settled ? memo.header(row.key, *section, inputs, make) : make();
            content.title = words.title;
            content.detail = words.detail;
            content.dots = words.dots;
            content.face = words.face;
            break;
        }
        case ListRow::Kind::justDoneHeader:
            // The block's header sets it in capitals.
            content.title = qText(L10n::text("just_done_zone", lang));
            break;
        case ListRow::Kind::card: {
            auto found = store.sessionMap().find(row.sessionId);
            // The row itself stays and is pushed with empty words, so contents keeps one entry for
            // each row.
            if (found == store.sessionMap().end()) break;
            const bool isSealed = sealed.contains(row.sessionId);
            // A cooling card still reads as it stood while it asked.
            const std::optional<SessionSnapshot> frozen =
                reads.resolution && reads.resolution->isCooling(row.sessionId) ? reads.resolution->frozen(row.sessionId)
                                                                              : std::optional<SessionSnapshot>();
            const auto make = [&] {
                const SessionSnapshot& session = frozen ? *frozen : found->second;
                // The row's own words, for its accessible summary: the project folder where it has one.
                const std::optional<std::string> folder = SessionSnapshot::projectFolderLabel(session.cwd);
                // The sealed state is handed to the memo beside the revision because the state
                // word depends on it: the same session reads differently before and after sealing.
                return SessionListRowMemo::CardWords{
                    qText(folder ? *folder : session.displayTitle(row.sessionId, std::nullopt)),
                    qText(L10n::text(stateWordKey(session, isSealed), lang))};
            };
            // A card in flight may change under the revision it has, and a cooling one reads its
            // frozen snapshot: both are made afresh.
            const CardRevisions& revisions = store.cardRevisions;
            const bool settled = !frozen && !revisions.everyCardInFlight() &&
                                 !revisions.cardsInFlight().contains(row.sessionId);
            const SessionListRowMemo::CardWords words =
                settled ? memo.card(row.sessionId, revisions.of(row.sessionId), isSealed, make) : make();
            content.title = words.title;
            content.detail = words.detail;
            break;
        }
        case ListRow::Kind::expandLink:
            // Counts the store's whole map, so hidden sessions are in the number too.
            content.count = static_cast<int>(store.sessionMap().size());
            content.title = qText(std::to_string(content.count) + " " + L10n::text("n_sessions", lang));
            break;
        case ListRow::Kind::landing:
        case ListRow::Kind::tabEmptyLine:
        case ListRow::Kind::tabResidueLine: break;
        }
        contents.push_back(std::move(content));
    }
    memo.end();
    return contents;
}

// The parts of a header that are more than its title: its mark, spoken label, fold state and
// actions, under the keys the views read. A key such as markHue or appWord is present only where
// it applies.
QVariantMap SessionListController::headerFace(const Section& section, const GroupHeaderMenuModel& model, bool strip,
                                              const std::string& displayLabel, const std::string& lang) const {
    namespace Face = GroupHeaderFace;
    const std::string word = L10n::text("app_group_word", lang);
    const Face::Mark mark = Face::mark(section, word, SourceIcons::hasShippedCLIIcon);
    // Parked cards are pointed out on a folded strip alone; an open header gives false whatever
    // its count.
    QVariantMap face{{"markKind", "none"}, {"parked", strip && section.wholeParked >= 1}};
    switch (mark.kind) {
    case Face::Mark::Kind::none: break;
    case Face::Mark::Kind::app:
    case Face::Mark::Kind::family:
        face["markKind"] = mark.kind == Face::Mark::Kind::app ? "app" : "family";
        face["markSource"] = qText(mark.name);
        break;
    case Face::Mark::Kind::hue:
        face["markKind"] = "hue";
        // A variable can be declared here without braces because this is the last case. A case
        // added after it would jump over the initialisation, which C++ rejects.
        const ThemeColor hue = TorvelTheme::workspaceHue(mark.name);
        face["markHue"] = QColor::fromRgbF(hue.red, hue.green, hue.blue, hue.alpha);
        break;
    }
    const std::optional<AppGroupHeaderModel> app = Face::appGroup(section, word);
    if (app) face["appWord"] = qText(app->word);
    face["spoken"] = qText(app ? app->accessibilityLabel : displayLabel);
    // The strip carries no fold state, even where the section has one.
    if (const std::optional<std::string_view> fold = Face::foldStateKey(section, collapsed); fold && !strip) {
        face["foldState"] = qText(L10n::text(*fold, lang));
    }
    QStringList names;
    QStringList keys;
    // names and keys grow together, so an index into one is valid in the other: the place of a
    // spoken action name leads to the key that runHeaderAction understands.
    for (Face::Action action : strip ? Face::stripActions(section, model) : Face::headerActions(section, model)) {
        keys << qText(std::string(Face::actionKey(action)));
        names << qText(L10n::text(Face::actionKey(action), lang));
    }
    face["actions"] = names;
    face["actionKeys"] = keys;
    face["archivable"] = !model.archivableIds.empty();
    return face;
}

// The groups that can change places, in drawn order. None on a completion card; a group without a
// label is left out, since moves and menus address groups by label.
std::vector<Section> SessionListController::groupSections() const {
    std::vector<Section> groups;
    if (onlySessionIdValue) return groups;
    for (const Section& each : grouping.sections) {
        if ((each.kind == SectionKind::workspace || each.kind == SectionKind::trailing) && !each.label.empty()) {
            groups.push_back(each);
        }
    }
    return groups;
}

// Runs the action a header offered, by its key. The group is looked up again in the latest
// grouping, so a label that has gone since, or a key not listed here, does nothing.
void SessionListController::runHeaderAction(const QString& label, const QString& key) {
    namespace Face = GroupHeaderFace;
    const std::string name = label.toStdString();
    auto section = std::find_if(grouping.sections.begin(), grouping.sections.end(),
                                [&](const Section& s) { return s.label == name; });
    if (section == grouping.sections.end() || !storeValue) return;
    const std::string action = key.toStdString();
    // Either fold key toggles: the present state decides the direction, not the key that was sent.
    if (action == Face::actionKey(Face::Action::foldExpand) || action == Face::actionKey(Face::Action::foldCollapse)) {
        toggleCollapsed(label);
    } else if (action == Face::actionKey(Face::Action::pin) || action == Face::actionKey(Face::Action::unpin)) {
        togglePin(name);
    } else if (action == Face::actionKey(Face::Action::archiveGroup)) {
        // Worked out anew from the current sessions, so a card that stopped being archivable since
        // the header was drawn is left alone.
        const std::vector<std::string> ids = archivableIds(section->ids, storeValue->sessionMap());
        if (!ids.empty()) storeValue->archive().archiveGroup(ids);
    } else if (action == Face::actionKey(Face::Action::groupMoveUp) ||
               action == Face::actionKey(Face::Action::groupMoveDown)) {
        // The same step as the header menu's "Move group up" and "Move group down".
        dragController->moveGroup(label, action == Face::actionKey(Face::Action::groupMoveUp) ? -1 : 1, true);
    }
}

namespace {

// A std::set is walked in order, so equal sets give equal lists and the views see no change where
// there is none.
QStringList sortedIds(const std::set<std::string>& ids) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(ids.size()));
    for (const std::string& id : ids) list << QString::fromStdString(id);
    return list;
}

QString tabName(PanelTab tab) {
    const std::string_view raw = PanelTabs::rawValue(tab);
    return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
}

} // namespace

QVariantMap SessionListController::tabMembershipForViews() const {
    // The membership of the last rebuild, with held and engaged cards already counted in; it is
    // not recomputed for the view.
    return {{QStringLiteral("working"), sortedIds(membership.working)},
            {QStringLiteral("pending"), sortedIds(membership.pending)},
            {QStringLiteral("done"), sortedIds(membership.done)},
            {QStringLiteral("priority"), sortedIds(membership.priority)}};
}

QStringList SessionListController::optionalTabs() const {
    QStringList tabs;
    // Walking allCases gives the tabs' fixed order, whatever order they were switched on in.
    for (PanelTab tab : PanelTabs::allCases) {
        if (visibleTabsValue.contains(tab) && !PanelTabs::fixed().contains(tab)) tabs << tabName(tab);
    }
    return tabs;
}

QStringList SessionListController::tabSelectionForViews() const {
    QStringList tabs;
    for (PanelTab tab : PanelTabs::allCases) {
        if (selectionValue.tabs.contains(tab)) tabs << tabName(tab);
    }
    return tabs;
}

bool SessionListController::tabClickCombines() const {
    return boolSetting(*SettingsStore::defaults(), "panelTabClickCombines", false);
}

QStringList SessionListController::pinnedIdsForViews() const {
    return storeValue ? sortedIds(storeValue->cardIdSets().pinnedSessionIds()) : QStringList();
}

void SessionListController::selectTabs(const QStringList& tabs) {
    std::set<PanelTab> chosen;
    for (const QString& tab : tabs) {
        // A name that is no known tab is dropped and the rest still count.
        if (std::optional<PanelTab> named = PanelTabs::fromRaw(tab.toStdString())) chosen.insert(*named);
    }
    std::shared_ptr<UserDefaults> defaults = SettingsStore::defaults();
    // No rebuild is asked for here: panelTabSelection is among the observed settings, so the write
    // brings one.
    defaults->set(TabSelection(std::move(chosen)).storageString(), "panelTabSelection");
    // A choice made by hand ends the remembered one from before focus. It is written only when
    // there is something to clear, which spares a needless change of the setting.
    if (!defaults->stringForKey("panelTabsBeforeFocus").value_or("").empty()) defaults->set(std::string(), "panelTabsBeforeFocus");
}

void SessionListController::archiveTab(const QString& tab) {
    if (AppState* target = store()) target->archiveTabNamed(tab);
}

int SessionListController::archivedCount() const { return store() ? store()->archive().archivedRowCount() : 0; }

namespace {

// How long ago the row's card was archived; nothing without a date.
std::string agoLine(const ArchivedRow& row, TimePoint now, const std::string& language) {
    if (!row.archivedAt) return "";
    return L10n::format(L10n::text("archived_ago", language), {elapsedLabel(*row.archivedAt, now)});
}

} // namespace

QVariantList SessionListController::archivedRowsForViews() const {
    QVariantList out;
    const AppState* target = store();
    if (!target) return out;
    // Read once for all rows, so their ages are measured against the same moment.
    const TimePoint now = target->statusEngine().clock().read();
    const std::string lang = L10n::shared().currentEffectiveLanguage();
    for (const ArchivedRow& row : target->archive().archivedRows()) {
        out.push_back(QVariantMap{{QStringLiteral("id"), qText(row.id)},
                                  {QStringLiteral("title"), qText(row.title)},
                                  {QStringLiteral("agoLine"), qText(agoLine(row, now, lang))}});
    }
    return out;
}

QString SessionListController::archivedHeader() const {
    const std::string lang = L10n::shared().currentEffectiveLanguage();
    return qText(LocalizedCase::uppercased(L10n::text("archived_title", lang), lang));
}

void SessionListController::restoreArchived(const QString& sessionId) {
    if (AppState* target = store()) target->archive().restoreArchivedSession(sessionId.toStdString());
}

void SessionListController::removeArchived(const QString& sessionId) {
    if (AppState* target = store()) target->archive().removeArchivedSession(sessionId.toStdString());
}

void SessionListController::archivedListShown(bool shown) {
    AppState* target = store();
    if (!target) return;
    if (shown) {
        target->popovers().panelPopoverDidOpen(PanelPopover::archivedList());
    } else {
        target->popovers().panelPopoverDidClose(PanelPopover::archivedList(), false, false);
    }
}

// Folds or unfolds a group. The plate and the just-done lane do not fold, and neither does a label
// missing from the last grouping.
void SessionListController::toggleCollapsed(const QString& label) {
    const std::string key = label.toStdString();
    auto section = std::find_if(grouping.sections.begin(), grouping.sections.end(),
                                [&](const Section& s) { return s.label == key; });
    if (section == grouping.sections.end()) return;
    if (section->kind == SectionKind::needsYou || section->kind == SectionKind::justDone) return;
    // The release that ends a group drag lands on its header; it is no fold.
    if (dragInProgressValue || dragController->justDropped()) return;
    AppState* target = store();
    if (!target) return;
    std::shared_ptr<UserDefaults> defaults = target->panelOrganization().panelProjectRuntime().defaults;
    // Without an organization document the fold is given up before anything changes, so the set in
    // memory and the stored one stay in step.
    if (!target->panelOrganization().ensurePanelOrganization(*defaults)) return;
    // erase answers 0 for a group that was open, which is then inserted; for a folded group it
    // answers 1 and the insert is skipped. The stored set is toggled once as well, so both end in
    // the same state.
    if (!collapsed.erase(key)) collapsed.insert(key);
    PanelCollapseStore::toggle(key, *defaults);
    scheduleRebuild();
}

void SessionListController::headerHovered(const QString& label, bool inside) {
    const std::string key = label.toStdString();
    if (inside) {
        // During a drag no header becomes hovered, and a repeated report for the same one costs no
        // rebuild.
        if (dragInProgressValue || hoveredGroupLabel == key) return;
        hoveredGroupLabel = key;
    } else {
        // Enter and leave may arrive in either order: if B is entered before A is left, A's late
        // leave no longer matches and B stays hovered.
        if (hoveredGroupLabel != key) return;
        hoveredGroupLabel.reset();
    }
    scheduleRebuild();
}

// Builds the menu from the group as it stands now. The items may be run much later, so they keep
// the label and not the section, which the next rebuild replaces.
std::vector<MenuItem> SessionListController::headerMenu(const std::string& label) {
    auto section = std::find_if(grouping.sections.begin(), grouping.sections.end(),
                                [&](const Section& s) { return s.label == label; });
    if (section == grouping.sections.end() || !storeValue) return {};
    const GroupHeaderMenuModel model = headerMenuModel(*section, groupSections(), collapsed, storeValue->sessionMap());
    // A menu can outlive the controller; the guarded pointer turns null then, and its items do
    // nothing.
    QPointer<SessionListController> self(this);
    GroupHeaderMenuBuilder::Actions actions;
    actions.toggleCollapsed = [self, label] {
        if (self) self->toggleCollapsed(QString::fromStdString(label));
    };
    actions.togglePin = [self, label] {
        if (self) self->togglePin(label);
    };
    actions.archiveGroup = [self](const std::vector<std::string>& ids) {
        if (self && self->storeValue) self->storeValue->archive().archiveGroup(ids);
    };
    actions.moveGroupUp = [self, label] {
        if (self) self->dragController->moveGroup(QString::fromStdString(label), -1, true);
    };
    actions.moveGroupDown = [self, label] {
        if (self) self->dragController->moveGroup(QString::fromStdString(label), 1, true);
    };
    return GroupHeaderMenuBuilder::build(model, sharedTextLookup(), actions);
}

void SessionListController::togglePin(const std::string& label) {
    if (AppState* store = storeValue.data()) store->panelArrangement().togglePinnedWorkspace(label);
    // Asked for directly, though the store's own signals may ask too; requests of one turn end in
    // the same queued call.
    scheduleRebuild();
}

void SessionListController::storeArrangementMove(AppState& store, const MoveActions::CardMove& move, bool announce) {
    store.panelArrangement().moveCard(move, announce);
}

double SessionListController::usableHeight() const {
    const PanelHeightBudget* budget = budgetValue.data();
    return budget ? budget->usable().value_or(0) : 0;
}

double SessionListController::cardHeightEstimate(const QString& id) const {
    const std::optional<ListCardFacts> facts = cardFacts(id.toStdString());
    if (!facts) return 0;
    return SessionListView::cardHeightEstimate(*facts, boolSetting(*SettingsStore::defaults(), "showSubagentsBox", true));
}

void SessionListController::reportCardFrame(const QString& id, double x, double y, double width, double height) {
    // Scrolling views report often, so a new layout is asked for only when the frame store answers
    // true.
    if (frameStore.report(id.toStdString(), CardFrameStore::Rect{x, y, width, height})) remarkLayout();
}

void SessionListController::forgetCardFrame(const QString& id) {
    if (frameStore.report(id.toStdString(), std::nullopt)) remarkLayout();
}

void SessionListController::reportHeaderFrame(const QString& rowKey, const QString& label, double x, double y,
                                              double width, double height) {
    const std::string key = label.toStdString();
    headerFrameMap[key] = {x, y, width, height};
    // Remembers which row reported the frame, so that forgetHeaderFrame can tell the present owner
    // from a former one.
    headerFrameRows[key] = rowKey.toStdString();
}

void SessionListController::forgetHeaderFrame(const QString& rowKey, const QString& label) {
    const std::string key = label.toStdString();
    auto owner = headerFrameRows.find(key);
    // When a group's header gives way to its strip, the new row may report before the old one
    // goes. The label then belongs to the new row's key, and the old row's farewell must not erase
    // the new frame.
    if (owner == headerFrameRows.end() || owner->second != rowKey.toStdString()) return;
    headerFrameRows.erase(owner);
    headerFrameMap.erase(key);
}

bool SessionListController::coworkCard(const QString& id) const {
    if (!storeValue) return false;
    auto found = storeValue->sessionMap().find(id.toStdString());
    return found != storeValue->sessionMap().end() && found->second.source == "cowork";
}

QQuickWindow* SessionListController::documentWindow() const {
    const QQuickItem* view = qobject_cast<QQuickItem*>(scrollerValue.data());
    return view ? view->window() : nullptr;
}

void SessionListController::setScroller(QObject* scroller) {
    if (scroller == scrollerValue) return;
    scrollerValue = scroller;
    Q_EMIT scrollerChanged();
}

// Collects what the drag controller needs from the list as functions. This runs while the
// constructor is still initialising members, so the functions capture the controller and read its
// state when they are called, not here.
SessionListDragController::Host SessionListController::dragHost() {
    SessionListDragController::Host host;
    host.cardFrames = [this] { return dragFrames(frameStore.frames()); };
    host.headerFrames = [this] { return dragFrames(headerFrameMap); };
    host.groupContentHeight = [this] {
        // Without a scroller the content height counts as 0.
        return scrollerValue ? scrollerValue->property("contentHeight").toDouble() : 0.0;
    };
    host.pinKey = [this](const std::string& id) { return pinKey(id); };
    host.isPinnedCard = [this](const std::string& id) {
        const std::optional<std::string> key = pinKey(id);
        // Also covers a missing store, for which pinKey gives no key; the dereference of the store
        // below relies on it.
        if (!key) return false;
        const std::vector<std::string>& pinned = storeValue->panelArrangement().panelPins().pinnedSessions;
        return std::find(pinned.begin(), pinned.end(), *key) != pinned.end();
    };
    host.wellOpen = [](const std::string& id) { return ConversationPreviewCenter::shared().openSessionId() == id; };
    host.completionMode = [this] { return onlySessionIdValue.has_value(); };
    host.autoscroll = [this](double pointerY) { return edgeScroll(pointerY); };
    host.dragBegan = [this] {
        // headerHovered takes no new header during a drag, so the one already hovered has to be
        // cleared as the drag begins.
        if (hoveredGroupLabel) {
            hoveredGroupLabel.reset();
            scheduleRebuild();
        }
        PanelTooltipCenter::shared().dismiss();
        ConversationPreviewCenter::shared().pointerLeftTheCards();
    };
    // The user took the card in hand: a just-done hold no longer keeps it where it was drawn.
    const auto endHold = [this](const std::string& sessionId) {
        if (AppState* target = store()) target->justDoneCards().endJustDoneHold(sessionId, std::nullopt);
    };
    host.cardDragEnded = endHold;
    host.moveCard = [this, endHold](const MoveActions::CardMove& move, bool announce) {
        // The hold ends before the move is stored, so the move is not made while the card is still
        // kept at its old place.
        endHold(move.sessionId);
        storeCardMove(move, announce);
    };
    host.moveGroup = [this](const GroupDragGeometry::GroupMove& move, bool announce) { moveGroup(move, announce); };
    host.text = sharedTextLookup();
    return host;
}

std::optional<std::string> SessionListController::pinKey(const std::string& id) const {
    if (!storeValue) return std::nullopt;
    return storeValue->panelArrangement().pinKey(id);
}

double SessionListController::edgeScroll(double pointerY) {
    QObject* view = scrollerValue.data();
    if (!view) return 0;
    const double contentY = view->property("contentY").toDouble();
    // The step is worked out from the pointer and the scroller's present position, height and
    // content height. It is returned as well as applied, so the drag knows how far the content
    // moved under the pointer.
    const double distance = DragEdgeScroll::step(
        pointerY, {contentY, view->property("height").toDouble(), view->property("contentHeight").toDouble()});
    if (distance != 0) view->setProperty("contentY", contentY + distance);
    return distance;
}

void SessionListController::moveGroup(const GroupDragGeometry::GroupMove& move, bool announce) {
    AppState* store = storeValue.data();
    if (!store) return;
    std::shared_ptr<UserDefaults> defaults = store->panelOrganization().panelProjectRuntime().defaults;
    // Without a document nothing is moved and no undo is offered; the rebuild below still runs and
    // draws the groups from what is stored.
    if (const std::optional<OrganizationEnvelope> document = store->panelOrganization().ensurePanelOrganization(*defaults)) {
        const std::optional<ArrangeReceipt> receipt = GroupMoveStore::apply(move, *document, *defaults);
        // document is const, so it still describes the order before the move when the undo is
        // offered with it. No receipt means no undo.
        if (receipt) store->archiveUndo().offerArrangeUndo(*receipt, *document, announce);
        // The move was written to the settings, not to the arrangement in memory, so that is read
        // again before the rebuild uses it.
        store->panelArrangement().reload();
    }
    scheduleRebuild();
}

void SessionListController::reportCompletionHeight(double height, double scale) {
    // The height is filed under the session the completion card now shows, and the rebuild asks
    // for it by the same id.
    if (completionMeasurement.report(onlySessionIdValue, height, scale)) remarkLayout();
}

void SessionListController::reportPlateHeight(double height, double scale) {
    // A report that arrives after the plate has gone is dropped, as there are no ids left to file
    // it under.
    if (plate && plateMeasurement.report(plate->ids, height, scale)) remarkLayout();
}

void SessionListController::undoLastArchive() {
    if (AppState* store = storeValue.data()) store->undoLastArchive();
}

void SessionListController::expand() {
    if (AppState* store = storeValue.data()) {
        store->setSurface(IslandSurface::sessionList());
        store->cancelCompletionQueue();
    }
}

void SessionListController::setPreviewPriorityStrip(std::optional<PriorityMarkPreview> style) {
    // An equal style ends here, so views redraw the mark only for a real change; nullopt goes back
    // to the shipped style.
    if (style == priorityStripPreview) return;
    priorityStripPreview = std::move(style);
    Q_EMIT priorityStripChanged();
}

QVariantMap SessionListController::priorityStripMark() const { return PriorityStripMark::forViews(priorityStripPreview); }

} // namespace torvel
