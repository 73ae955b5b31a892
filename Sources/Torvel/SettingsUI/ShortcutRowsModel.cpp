/*
 * Turns a list of shortcut actions into display rows and runs one key recording at a time.
 * Starting a recording suspends the global hot keys and installs a key monitor that feeds
 * handleKey. A recorded key, a cancelling key, a clear or destruction all end in stopRecording,
 * which drops the monitor and has the hot keys registered again. Bindings and switches are read
 * from ShortcutActions on each call, so rowsChanged only has to tell the views to read again.
 */
#include "Torvel/SettingsUI/ShortcutRowsModel.h"

#include "Torvel/HotKeys/KeyDownMonitor.h"
#include "Torvel/HotKeys/KeyNames.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/SettingsUI/SettingsWindowController.h"
#include "TorvelCore/SettingsUI/HotKeyRecorderRules.h"

#include <QVariantMap>

namespace torvel {

namespace {

QString qText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

} // namespace

ShortcutRowsModel::ShortcutRowsModel(std::vector<ShortcutAction> actions, L10n* l10n, SettingsWindowController* hooks,
                                     QObject* parent)
    : QObject(parent), actions(std::move(actions)), l10n(l10n), hooks(hooks) {
    if (l10n) connect(l10n, &L10n::languageChanged, this, &ShortcutRowsModel::rowsChanged);
}

// Leaving the page or closing the window ends a recording, and the hot keys come back.
ShortcutRowsModel::~ShortcutRowsModel() { stopRecording(); }

std::string ShortcutRowsModel::localized(std::string_view key) const { return l10n ? (*l10n)[key] : std::string(key); }

QString ShortcutRowsModel::recordingHint() const { return QString::fromStdString(localized("shortcut_recording_hint")); }
QString ShortcutRowsModel::recordText() const { return QString::fromStdString(localized("shortcut_none")); }
QString ShortcutRowsModel::recordingText() const { return QString::fromStdString(localized("shortcut_recording")); }
QString ShortcutRowsModel::removeText() const { return QString::fromStdString(localized("remove")); }

// Searches every action, not only the ones in this block, and the order of allCases decides which
// clash is named. With A and B both on and holding the same key and modifiers, A's row names B and
// B's row names A; once B is switched off, neither reports a conflict.
std::optional<ShortcutAction> ShortcutRowsModel::conflict(ShortcutAction action) const {
    if (!ShortcutActions::isEnabledByItsOwnSwitch(action)) return std::nullopt;
    const ShortcutBinding own = ShortcutActions::binding(action);
    for (const ShortcutAction other : ShortcutActions::allCases) {
        if (other == action || !ShortcutActions::isEnabledByItsOwnSwitch(other)) continue;
        const ShortcutBinding theirs = ShortcutActions::binding(other);
        if (theirs.keyCode == own.keyCode && theirs.modifiers == own.modifiers) return other;
    }
    return std::nullopt;
}

QVariantList ShortcutRowsModel::rows() const {
    const KeyNames& names = KeyNames::of(l10n ? l10n->currentEffectiveLanguage() : std::string(L10n::english));
    QVariantList list;
    for (const ShortcutAction action : actions) {
        // A lookup that gives back its own key counts as no description, which is also what
        // happens without an l10n.
        const std::string descriptionKey = ShortcutActions::labelKey(action) + "_desc";
        const std::string description = localized(descriptionKey);
        const auto other = conflict(action);
        // Recording outranks the switch, so an action that is off still shows as recording while
        // its new combination is awaited.
        const QString state = recording == action ? QStringLiteral("recording")
                              : ShortcutActions::isEnabledByItsOwnSwitch(action) ? QStringLiteral("on")
                                                                                   : QStringLiteral("off");
        list.append(QVariantMap{
            {QStringLiteral("action"), qText(ShortcutActions::rawValue(action))},
            {QStringLiteral("title"), QString::fromStdString(localized(ShortcutActions::labelKey(action)))},
            {QStringLiteral("description"),
             description == descriptionKey ? QString() : QString::fromStdString(description)},
            {QStringLiteral("conflict"),
             other ? QString::fromStdString(localized("shortcut_conflict") + " " + localized(ShortcutActions::labelKey(*other))) : QString()},
            {QStringLiteral("state"), state},
            {QStringLiteral("keycap"), QString::fromStdString(ShortcutActions::binding(action).displayString(names))},
        });
    }
    return list;
}

void ShortcutRowsModel::startRecording(const QString& raw) {
    const auto action = ShortcutActions::fromRaw(raw.toStdString());
    if (!action) return;
    // Ends any earlier recording before suspending: stopRecording registers the hot keys again, so
    // in the reverse order they would be live during the new recording. An unknown action name has
    // already returned by now and leaves a running recording alone.
    stopRecording();
    recording = action;
    if (hooks && hooks->suspendShortcuts) hooks->suspendShortcuts();
    eventMonitor = std::make_unique<KeyDownMonitor>([this](const QKeyEvent& event, QWindow*) {
        const auto key = KeyDownMonitor::systemKey(event);
        // Every press goes to the recorder while it records, a key no binding can name included.
        if (key) handleKey(key->keyCode, key->modifierFlags);
        return true;
    });
    Q_EMIT rowsChanged();
}

// Does nothing visible when no recording runs, so callers need not check first. The recording is
// cleared before the hook and the signal, so rows read from either show the action as on or off
// again.
void ShortcutRowsModel::stopRecording() {
    eventMonitor.reset();
    if (!recording) return;
    recording.reset();
    if (hooks && hooks->reregisterShortcuts) hooks->reregisterShortcuts();
    Q_EMIT rowsChanged();
}

// True means the press belonged to the recorder, even when the rules ignore it and the recording
// goes on.
bool ShortcutRowsModel::handleKey(std::uint16_t keyCode, std::uint64_t modifierFlags) {
    if (!recording) return false;
    switch (HotKeyRecorderRules::outcome(keyCode, modifierFlags)) {
    case HotKeyRecorderRules::KeyOutcome::cancel: stopRecording(); break;
    case HotKeyRecorderRules::KeyOutcome::ignore: break;
    case HotKeyRecorderRules::KeyOutcome::record: {
        // Copied because stopRecording empties the optional. The binding and the switch are stored
        // before it runs, since it registers the hot keys again and they must include the new
        // combination.
        const ShortcutAction action = *recording;
        ShortcutActions::setBinding(action, keyCode, HotKeyRecorderRules::storedModifiers(modifierFlags));
        if (!ShortcutActions::isEnabledByItsOwnSwitch(action)) ShortcutActions::setEnabled(action, true);
        stopRecording();
        break;
    }
    }
    return true;
}

void ShortcutRowsModel::clear(const QString& raw) {
    const auto action = ShortcutActions::fromRaw(raw.toStdString());
    if (!action) return;
    ShortcutActions::setEnabled(*action, false);
    // A clear rebuilds every row, which ends a recording elsewhere too.
    const bool wasRecording = recording.has_value();
    // stopRecording registers the hot keys itself if a recording was running, so the hook below is
    // called only in the other case and runs once per clear. The switch is already off by then,
    // which keeps the cleared action out of that registration.
    stopRecording();
    if (!wasRecording && hooks && hooks->reregisterShortcuts) hooks->reregisterShortcuts();
    Q_EMIT rowsChanged();
}

void ShortcutRowsModel::setActions(std::vector<ShortcutAction> shown) {
    actions = std::move(shown);
    Q_EMIT rowsChanged();
}

} // namespace torvel
