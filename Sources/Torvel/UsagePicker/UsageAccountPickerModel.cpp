/*
 * Keeps the account picker's state and turns it into values for the views. The creator pushes
 * candidates, selection and time through setters, which emit `changed` only on a difference, and
 * the getters rebuild rows, options and texts from that state at each read. Choices travel the
 * other way through `actions`; the stored selection and candidates stay as they are until the
 * creator hands in new ones. Openness changes through `setOpen`, and every path that closes the
 * picker also releases its owner id.
 */
#include "Torvel/UsagePicker/UsageAccountPickerModel.h"

#include "Torvel/L10n/L10n.h"
#include "Torvel/L10n/L10nPanelStrings.h"
#include "Torvel/UsagePanel/UsageInteractionCoordinator.h"
#include "Torvel/UsagePicker/UsageOutsideClick.h"
#include "TorvelCore/AccountUsage/Display/UsageCopyKey.h"
#include "TorvelCore/UsagePicker/UsagePickerMenu.h"

#include <QTimer>
#include <QVariantMap>

#include <algorithm>

namespace torvel {

namespace {

QString qText(const std::string& text) { return QString::fromStdString(text); }
QString qText(const std::optional<std::string>& text) { return text ? QString::fromStdString(*text) : QString(); }

} // namespace

UsageAccountPickerModel::UsageAccountPickerModel(Actions actions, Interaction interaction, QString selectorFocus,
                                                 QObject* parent)
    : QObject(parent), actions(std::move(actions)), interaction(std::move(interaction)),
      selectorID(std::move(selectorFocus)) {
    // Watching from the start, so the press that dismisses the popover is seen.
    UsageOutsideClick::shared();
    // A language change emits both signals because the selector's value is text too, yet its
    // property notifies through `openChanged`; with `changed` alone it would stay in the old
    // language.
    connect(&L10n::shared(), &L10n::languageChanged, this, &UsageAccountPickerModel::changed);
    connect(&L10n::shared(), &L10n::languageChanged, this, &UsageAccountPickerModel::openChanged);
}

void UsageAccountPickerModel::follow(UsageInteractionCoordinator& coordinator) {
    // Replaces whatever interaction the constructor received. Both lambdas hold the coordinator by
    // reference, which is why it has to outlive the picker.
    interaction = Interaction{[&coordinator](const UUID& owner, bool open) { coordinator.synchronize(owner, open); },
                              [&coordinator](const UUID& owner) { coordinator.release(owner); }};
    connect(&coordinator, &UsageInteractionCoordinator::resetIDChanged, this, &UsageAccountPickerModel::coordinatorReset);
}

void UsageAccountPickerModel::setCandidates(std::vector<UsageCandidate> candidates) {
    if (candidates == candidateList) return;
    candidateList = std::move(candidates);
    Q_EMIT changed();
}

void UsageAccountPickerModel::setSelection(UsageSelection selection) {
    if (selection == currentSelection) return;
    currentSelection = std::move(selection);
    Q_EMIT changed();
}

void UsageAccountPickerModel::setNow(TimePoint now) {
    // The time feeds the rows' age lines, so a new value makes the views read the whole list
    // again, while an equal one costs nothing.
    if (now == currentTime) return;
    currentTime = now;
    Q_EMIT changed();
}

void UsageAccountPickerModel::setCompactHeader(bool compactHeader) {
    if (compactHeader == compact) return;
    compact = compactHeader;
    Q_EMIT changed();
}

QString UsageAccountPickerModel::doneFocus() const { return qText(std::string(UsagePickerMenu::doneFocus)); }

QString UsageAccountPickerModel::selectorLabel() const {
    return qText(UsagePickerMenu::selectorLabel(currentSelection, L10nPanelStrings()));
}

// `foldState` is given the folded state, so an open picker passes false.
QString UsageAccountPickerModel::selectorValue() const { return qText(L10nPanelStrings().foldState(!shown)); }

void UsageAccountPickerModel::setMenuFocus(const QString& focus) {
    // Stops the round trip when a view writes back the focus it was just told about.
    if (focus == focusID) return;
    focusID = focus;
    Q_EMIT menuFocusChanged();
}

QVariantList UsageAccountPickerModel::rows() const {
    const L10nPanelStrings strings;
    const QString forgetLabel = qText(strings.usage(UsageCopyKey::um_remove_from_list, {}));
    QVariantList list;
    for (const UsagePickerMenu::Row& row : UsagePickerMenu::rows(candidateList, currentSelection, currentTime, strings)) {
        QStringList lines;
        // The order here is the order on screen. Absent lines are skipped, not left blank: a row
        // with only a plan and a checks-off line yields two entries. Pointers avoid copying the
        // optionals.
        for (const std::optional<std::string>* line : {&row.plan, &row.ageLine, &row.signInLine, &row.checksOffLine}) {
            if (*line) lines.push_back(qText(**line));
        }
        list.push_back(QVariantMap{
            {"id", qText(row.id)},
            {"provider", qText(std::string(rawValue(row.provider)))},
            {"name", qText(row.name)},
            {"lines", lines},
            {"ticked", row.ticked},
            {"forgettable", row.forgettable},
            {"spoken", qText(row.accessibleLabel)},
            {"tickFocus", qText(UsagePickerMenu::tickFocus(row.id))},
            {"forgetFocus", qText(UsagePickerMenu::forgetFocus(row.id))},
            {"forgetLabel", forgetLabel},
            {"forgetValue", qText(row.spokenName)},
        });
    }
    return list;
}

QVariantList UsageAccountPickerModel::mainOptions() const {
    QVariantList list;
    for (const UsagePickerMenu::MainOption& option :
         UsagePickerMenu::mainOptions(candidateList, currentSelection, L10nPanelStrings())) {
        list.push_back(QVariantMap{{"label", qText(option.label)}, {"value", qText(option.value)}});
    }
    return list;
}

// The position of the current main value among the options, built from the same inputs as
// `mainOptions` so the index fits that list. With values a, b, c and main value b the result is 1;
// a value not found, or an empty list, gives 0.
int UsageAccountPickerModel::mainIndex() const {
    const auto options = UsagePickerMenu::mainOptions(candidateList, currentSelection, L10nPanelStrings());
    const std::string value = UsagePickerMenu::mainValue(currentSelection);
    const auto found = std::find_if(options.begin(), options.end(),
                                    [&](const UsagePickerMenu::MainOption& option) { return option.value == value; });
    return found == options.end() ? 0 : static_cast<int>(found - options.begin());
}

QString UsageAccountPickerModel::totalText() const {
    return qText(UsagePickerMenu::totalText(currentSelection, L10nPanelStrings()));
}

QString UsageAccountPickerModel::missingText() const {
    return qText(UsagePickerMenu::missingText(currentSelection, candidateList, L10nPanelStrings()));
}

QVariantMap UsageAccountPickerModel::texts() const {
    const L10nPanelStrings strings;
    const auto word = [&](UsageCopyKey key) { return qText(strings.usage(key, {})); };
    return {{"title", word(UsageCopyKey::um_title)},
            {"mainAccount", word(UsageCopyKey::um_main)},
            {"instruction", word(UsageCopyKey::um_instruction)},
            {"empty", word(UsageCopyKey::um_empty)},
            {"settings", word(UsageCopyKey::um_settings)},
            {"settingsSpoken", word(UsageCopyKey::um_settings_ax)},
            {"order", word(UsageCopyKey::um_order)},
            {"clear", word(UsageCopyKey::um_clear)},
            {"clearSpoken", word(UsageCopyKey::um_clear_ax)},
            {"done", word(UsageCopyKey::um_done)}};
}

void UsageAccountPickerModel::setOpen(bool open) {
    // Closing paths may call this on a picker that is already closed; the signal is emitted only
    // for a real change.
    if (open == shown) return;
    shown = open;
    Q_EMIT openChanged();
}

void UsageAccountPickerModel::release() {
    // Either interaction function may be empty, and the picker then works without a coordinator.
    if (interaction.release) interaction.release(ownerID);
}

// Toggles the popover. Closing by the selector asks for the focus back; opening registers the
// owner id, which stays registered until a closing path releases it.
void UsageAccountPickerModel::activate() {
    if (shown) {
        close(true);
        return;
    }
    setOpen(true);
    if (interaction.synchronize) interaction.synchronize(ownerID, true);
}

void UsageAccountPickerModel::dismissed(QWindow* popup) {
    // A dismissal that arrives after the model has already closed is ignored, so it cannot
    // overrule the focus choice made by the earlier close.
    if (!shown) return;
    close(UsageOutsideClick::shared().needsFocusReturn(popup));
}

void UsageAccountPickerModel::close(bool returnFocus) {
    setOpen(false);
    release();
    if (!returnFocus) return;
    // After the event that closed the popover, and only while the selector is still on screen.
    QTimer::singleShot(0, this, [this] {
        if (mounted) Q_EMIT focusSelectorRequested();
    });
}

// Closes and releases before calling out, and asks for no focus return, so the selector does not
// pull the focus back from the settings.
void UsageAccountPickerModel::openSettings() {
    setOpen(false);
    release();
    if (actions.onOpenSettings) actions.onOpenSettings();
}

void UsageAccountPickerModel::coordinatorReset() {
    setOpen(false);
    release();
}

void UsageAccountPickerModel::appeared() { mounted = true; }

void UsageAccountPickerModel::disappeared() {
    // Cleared first, so a focus request still waiting from an earlier `close` finds the selector
    // gone and does nothing.
    mounted = false;
    setOpen(false);
    release();
}

void UsageAccountPickerModel::setHovered(bool hovered) {
    if (hovered == pointerOver) return;
    pointerOver = hovered;
    Q_EMIT hoveredChanged();
}

// The starting focus depends on the candidates present when the menu appears; later changes to the
// list do not move it.
void UsageAccountPickerModel::menuAppeared() { setMenuFocus(qText(UsagePickerMenu::firstFocus(candidateList))); }

void UsageAccountPickerModel::tick(const QString& id, bool selected) {
    // Only reports the choice. The row's tick changes once the creator answers with
    // `setSelection`.
    if (actions.onSet) actions.onSet(id.toStdString(), selected);
}

void UsageAccountPickerModel::clearAll() {
    // The focus target is read before the creator hands in what the clearing changed.
    const QString next = qText(UsagePickerMenu::firstFocus(candidateList));
    if (actions.onClear) actions.onClear();
    setMenuFocus(next);
}

void UsageAccountPickerModel::chooseMain(int index) {
    // The index refers to the list `mainOptions` last gave the views, rebuilt here from the
    // current state. Of three options only 0 to 2 pass; -1, a combo box's "nothing chosen", is
    // dropped. `mainChoice` then turns the option's value into the optional id the action expects.
    const auto options = UsagePickerMenu::mainOptions(candidateList, currentSelection, L10nPanelStrings());
    if (index < 0 || static_cast<std::size_t>(index) >= options.size()) return;
    if (actions.onSetMain) actions.onSetMain(UsagePickerMenu::mainChoice(options[static_cast<std::size_t>(index)].value));
}

void UsageAccountPickerModel::forget(const QString& id) {
    std::vector<std::string> ids;
    for (const UsageCandidate& candidate : candidateList) ids.push_back(candidate.id);
    // Worked out while the forgotten id is still in the list, because its place there is needed to
    // find a neighbour and the callback may hand in a shorter list at once. Without a next target
    // the focus goes to Done.
    const std::optional<std::string> next = UsagePickerMenu::focusAfterForgetting(id.toStdString(), ids);
    if (actions.onForget) actions.onForget(id.toStdString());
    setMenuFocus(next ? qText(*next) : doneFocus());
}

} // namespace torvel
