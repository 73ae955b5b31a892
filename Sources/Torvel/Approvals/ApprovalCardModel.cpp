/*
 * Rebuilds what the approval card displays from the store's visible permission request, and turns
 * key presses and card clicks into store calls. Store changes and a half-minute timer both lead to
 * `refresh`, which finds the request, fills the fields the views read and announces them at the
 * end. The role string put into a key's entry comes back through `activate`, while `cardClicked`
 * starts a jump whose check either collapses the island or shakes the card. `request` and
 * `shownPromptId` are set and cleared together, so without a shown request both entry points
 * return early.
 */
#include "Torvel/Approvals/ApprovalCardModel.h"

#include "Torvel/Approvals/AlwaysAllowRuleLine.h"
#include "Torvel/Creatures/CreatureSeatFacts.h"
#include "Torvel/Approvals/ToolDetailViewLines.h"
#include "Torvel/Done/SoundManager.h"
#include "Torvel/HotKeys/ShortcutAction.h"
#include "Torvel/HotKeys/KeyNames.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/L10n/L10nPanelStrings.h"
#include "Torvel/L10n/LocalizedCase.h"
#include "TorvelCore/Jump/JumpFailureSentence.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Theme/TorvelTheme.h"
#include "TorvelCore/Approvals/ToolDetailLayout.h"
#include "TorvelCore/Organization/Presentation/CardClockLabels.h"
#include "TorvelCore/Organization/Presentation/ElapsedLabel.h"
#include "TorvelCore/Status/Driver/StatusDriverAsks.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"

#include <QColor>
#include <QVariantMap>

namespace torvel {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// An action whose own switch is off yields no hint, so its key on the card gets an empty hint text
// instead of a shortcut.
std::optional<std::string> hint(ShortcutAction action, const KeyNames& names) {
    if (!ShortcutActions::isEnabledByItsOwnSwitch(action)) return std::nullopt;
    return ShortcutActions::binding(action).displayString(names);
}

// These strings travel to the views in each key's entry and return through `activate`, which
// compares them literally; a spelling changed here must change there too, or the key does nothing.
QString roleName(ApprovalKey::Role role) {
    switch (role) {
    case ApprovalKey::Role::deny: return QStringLiteral("deny");
    case ApprovalKey::Role::dismiss: return QStringLiteral("dismiss");
    case ApprovalKey::Role::allowOnce: return QStringLiteral("allowOnce");
    case ApprovalKey::Role::always: return QStringLiteral("always");
    }
    return {};
}

QString kindName(ToolDetailLine::Kind kind) {
    switch (kind) {
    case ToolDetailLine::Kind::path: return QStringLiteral("path");
    case ToolDetailLine::Kind::command: return QStringLiteral("command");
    case ToolDetailLine::Kind::description: return QStringLiteral("description");
    case ToolDetailLine::Kind::diff: return QStringLiteral("diff");
    case ToolDetailLine::Kind::content: return QStringLiteral("content");
    case ToolDetailLine::Kind::range: return QStringLiteral("range");
    case ToolDetailLine::Kind::patternRow: return QStringLiteral("patternRow");
    case ToolDetailLine::Kind::patternLine: return QStringLiteral("patternLine");
    case ToolDetailLine::Kind::keyValue: return QStringLiteral("keyValue");
    }
    // Reached only by a value outside the enumerators above; the view then gets an empty kind.
    return {};
}

} // namespace

// Flattens each layout line into a map with the same set of keys, so a view can read any of them
// without checking that it exists.
QVariantList toolDetailLinesForViews(const ToolDetailLayout& layout, const TextLookup& text) {
    QVariantList lines;
    for (const ToolDetailLine& line : layout.lines) {
        QVariantMap entry;
        entry[QStringLiteral("kind")] = kindName(line.kind);
        entry[QStringLiteral("mark")] = qs(line.mark);
        entry[QStringLiteral("markColor")] = AskCardModel::qColor(line.markColor);
        entry[QStringLiteral("key")] = qs(line.key);
        entry[QStringLiteral("text")] = qs(line.text);
        entry[QStringLiteral("textColor")] = AskCardModel::qColor(line.textColor);
        entry[QStringLiteral("monospaced")] = line.monospaced;
        // A line without a limit is passed as 0.
        entry[QStringLiteral("lineLimit")] = line.lineLimit.value_or(0);
        entry[QStringLiteral("elideAtHead")] = line.truncatesAtHead;
        QString more;
        // With 1 hidden line the singular wording is used, with 4 the plural one with "4" filled
        // in; with 0 the entry carries an empty text.
        if (line.hiddenLines > 0) {
            const std::string wording =
                text(line.hiddenLines == 1 ? "approval_hidden_lines_one" : "approval_hidden_lines_many");
            more = qs(L10n::format(wording, {std::to_string(line.hiddenLines)}));
        }
        entry[QStringLiteral("moreLines")] = more;
        lines.push_back(entry);
    }
    return lines;
}

// On unless the user turned it off.
bool ApprovalCardModel::nicheSetting() {
    const std::shared_ptr<UserDefaults> defaults = SettingsStore::defaults();
    return !defaults->objectForKey("stageNiche") || defaults->boolForKey("stageNiche");
}

ApprovalCardModel::ApprovalCardModel(std::shared_ptr<ApprovalCardStore> store, TextLookup text, QObject* parent)
    : AskCardModel(parent), store(std::move(store)), text(std::move(text)) {
    // The parameters `store` and `text` hide the members of the same name and have been moved from
    // by now, so the body must reach the store through `this->`.
    banner = new JumpFailureBannerModel(this->store->jumps(), {}, 11, this);
    this->store->onChange(this, [this] { refresh(); });
    playSound = [](const std::string& name) { SoundManager::shared().preview(name); };
    // The check may report after the card has gone, so the island collapses only if the store is
    // still alive and still shows an approval card.
    jumpCheck.landed = [this] {
        if (this->store->alive() && this->store->showsApprovalCard()) this->store->collapseIsland();
    };
    jumpCheck.missed = [this] { failJump(); };
    // Minutes are all the elapsed label shows.
    elapsedTimer.setInterval(30'000);
    // The whole card is read again on each tick, so a minute that turns just after one tick
    // appears about 30 seconds later at most.
    connect(&elapsedTimer, &QTimer::timeout, this, &ApprovalCardModel::refresh);
    elapsedTimer.start();
    // The niche follows the setting at once, also while the same request stays on the card.
    niche = nicheSetting();
    // The observer holds a guarded pointer, which becomes null once the model is destroyed, so a
    // late notification does nothing.
    QPointer<ApprovalCardModel> self(this);
    nicheObservation = SettingsStore::defaults()->observe("stageNiche", [self](const std::optional<UserDefaults::Value>&) {
        // A notification that leaves the effective setting as it was, such as an unset key being
        // stored as on, emits no change.
        if (!self || self->niche == nicheSetting()) return;
        self->niche = nicheSetting();
        Q_EMIT self->changed();
    });
    // Runs last because it uses the banner and may cancel the jump check, and it gives the fields
    // their first values.
    refresh();
}

ApprovalCardModel::ApprovalCardModel(AppState& store, TextLookup text, QObject* parent)
    : ApprovalCardModel(ApprovalCardStore::of(store), std::move(text), parent) {}

QString ApprovalCardModel::promptIdForViews() const { return shownPromptId ? qs(*shownPromptId) : QString(); }

QString ApprovalCardModel::childAskLabel() const { return qs(text("child_ask_label")); }

QString ApprovalCardModel::persistenceNote() const { return qs(text("permission_persistence_failed")); }

void ApprovalCardModel::refresh() {
    // The previous request is kept just long enough to tell a new card from a repeat reading of
    // the same one.
    const std::optional<Shown> before = request;
    request.reset();
    shownPromptId.reset();
    const PermissionRequest* permission = nullptr;
    if (store->alive() && store->showsApprovalCard()) {
        if (const std::optional<std::string> visible = store->visiblePromptId()) {
            for (const PermissionRequest& queued : store->permissions()) {
                if (queued.promptId == *visible) permission = &queued;
            }
        }
    }
    // With nothing to show, the header, caption and tool fields keep their last values, so
    // `present` tells whether they mean anything. The jump check is cancelled because its card is
    // no longer there.
    if (!permission) {
        banner->setSessionId({});
        jumpCheck.cancel();
        lines.clear();
        keyList.clear();
        alwaysRule.clear();
        announce();
        return;
    }
    const HookEvent& event = permission->event;
    const std::string sessionId = StatusDriverAsks::sessionKey(event);
    // A new request is a new card: the last card's jump check ends with it.
    if (!before || before->promptId != permission->promptId) jumpCheck.cancel();
    request = Shown{sessionId, permission->promptId};
    shownPromptId = permission->promptId;

    const std::string language = L10n::shared().currentEffectiveLanguage();
    const std::string waiting = text("status_waiting");
    header = qs(LocalizedCase::uppercased(waiting, language));
    spokenHeader = qs(waiting);
    // The card always shows the head of the queue.
    tag = qs(ApprovalCardRules::queueTag(1, store->permissionQueueLength()).value_or(""));

    // The store may have no card for this session; the gutter, creature and elapsed labels then
    // stay empty, while the request itself is still shown.
    const SessionSnapshot* snapshot = store->card(sessionId);
    // The remembered pane name reads better than the folder the title would otherwise fall to.
    std::optional<std::string> title = store->questionBarName(sessionId);
    // An empty remembered name counts as missing, so the snapshot's own title replaces it when
    // there is a snapshot.
    if ((!title || title->empty()) && snapshot) title = snapshot->resolvedCardTitle(std::nullopt).title;
    gutter = snapshot != nullptr;
    // The gutter's creature never shows the seal.
    creatureSeat = snapshot ? CreatureSeatFacts::of(sessionId, *snapshot, false) : QVariantMap();
    caption = qs(title.value_or(""));
    captionUpper = qs(LocalizedCase::uppercased(title.value_or(""), language));
    swatch = title ? qColor(TorvelTheme::workspaceHue(*title)) : QColor();
    // Cleared first because the loop below fills them only when the snapshot lists an open prompt
    // with this id; otherwise the previous request's time would remain.
    elapsed.clear();
    elapsedSpokenText.clear();
    if (snapshot) {
        for (const OpenPrompt& prompt : snapshot->openPrompts) {
            if (prompt.id == permission->promptId) {
                // One reading of the clock serves both labels, so the shown and the spoken time
                // cannot differ by a minute.
                const TimePoint now = store->now();
                elapsed = qs(elapsedLabel(prompt.openedAt, now));
                elapsedSpokenText = qs(timeInBucketLabel(*snapshot, now, L10nPanelStrings(), prompt.openedAt));
                break;
            }
        }
    }

    banner->setSessionId(sessionId);
    childAsk = StatusDriverRouting::isFoldedChild(event);
    const std::string toolText = event.toolName.value_or("Unknown");
    toolName = qs(toolText);
    server = qs(ApprovalCardRules::serverName(event.toolInput).value_or(""));
    // The headline also goes into the choice of whether the well shows the description, so it has
    // to be worked out before the layout.
    const std::optional<std::string> askHeadline = ApprovalCardRules::askHeadline(toolText, event.toolInput);
    headlineText = qs(askHeadline.value_or(""));
    // The well depends on the request having tool input at all, not on how many lines the layout
    // makes of it.
    well = event.toolInput.has_value();
    const ToolDetailLayout layout =
        ToolDetailLayout::make(toolText, event.toolInput, wellMaxLines,
                               ApprovalCardRules::wellShowsDescription(toolText, askHeadline), text("lines"));
    spacing = layout.spacing;
    lines = toolDetailLinesForViews(layout, text);

    // The rule line is built once, before the keys, because it is both the text under them and the
    // ending of the Always key's spoken name. Both it and the key row take the same
    // `allowsPersistentApproval`.
    keyList.clear();
    const std::optional<std::string> ruleLine =
        AlwaysAllowRuleLine::line(permission->allowsPersistentApproval, permission->alwaysAllowRule, text);
    alwaysRule = qs(ruleLine.value_or(""));
    const KeyNames& names = KeyNames::of(language);
    const ApprovalCardRules::KeyHints hints{hint(ShortcutAction::deny, names), hint(ShortcutAction::approve, names),
                                            hint(ShortcutAction::approveAlways, names)};
    for (const ApprovalKey& key : ApprovalCardRules::keyRow(permission->allowsPersistentApproval, hints)) {
        QVariantMap entry;
        const std::string label = text(key.labelKey);
        entry[QStringLiteral("role")] = roleName(key.role);
        entry[QStringLiteral("label")] = qs(label);
        entry[QStringLiteral("spoken")] =
            qs(key.role == ApprovalKey::Role::always ? AlwaysAllowRuleLine::spokenKey(label, ruleLine) : label);
        entry[QStringLiteral("hint")] = qs(key.hint.value_or(""));
        entry[QStringLiteral("lamp")] = lampName(key.lamp);
        entry[QStringLiteral("lampColor")] = qColor(key.lampColor);
        entry[QStringLiteral("primary")] = key.primary;
        keyList.push_back(entry);
    }
    failed = permission->persistenceFailed;
    // Comes after the last field is set, so a view that reads the card in response never sees a
    // mix of two requests.
    announce();
}

// Does nothing without a shown request or for an unknown role. The id is copied first because an
// answer can change the store and so run `refresh`, which resets `shownPromptId`.
void ApprovalCardModel::activate(const QString& role) {
    if (!store->alive() || !shownPromptId) return;
    // The answer goes to the request on screen, by its prompt id, whatever the queue did since.
    const std::string promptId = *shownPromptId;
    if (role == QLatin1String("deny")) {
        store->denyPermission(promptId);
    } else if (role == QLatin1String("allowOnce")) {
        // The first argument separates the two approvals: false for this once, true for Always.
        store->approvePermission(false, promptId);
    } else if (role == QLatin1String("always")) {
        store->approvePermission(true, promptId);
    } else if (role == QLatin1String("dismiss")) {
        store->dismissPermissionPrompt();
    }
}

void ApprovalCardModel::cardClicked() {
    if (!store->alive() || !request) return;
    const SessionSnapshot* card = store->card(request->sessionId);
    // Without a card there is no snapshot to jump with, so the click fails at once, with no check
    // started.
    if (!card) {
        failJump();
        return;
    }
    // The jump and the check that follows work on one copy, so a change to the store's card in
    // between does not affect them.
    const SessionSnapshot snapshot = *card;
    const JumpOutcome outcome = store->jump(jumpPresenter, snapshot, request->sessionId);
    const bool enabled = SettingsStore::defaults()->boolForKey("autoCollapseAfterSessionJump");
    jumpCheck.start(JumpCheckPlan::make(outcome, enabled, snapshot.isRemote()), snapshot);
}

// Shared by a click that has no card to jump to and a check that missed. The count rises before
// the signal because `shakeCount` is read again on it: a first failure is seen as 1.
void ApprovalCardModel::failJump() {
    playSound("8bit_error");
    ++shakes;
    Q_EMIT shakeRequested();
}

} // namespace torvel
