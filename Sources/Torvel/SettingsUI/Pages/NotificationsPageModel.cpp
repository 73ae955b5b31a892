/*
 * Serves the notification settings to the view and passes changes on to the quiet state. Most
 * values are read from the settings on each call and refresh through changed(). The completion
 * style is a copy held here with its own signal, and the quiet line and focus note follow
 * quietChanged. Both the settings and the quiet state may be absent, and each method then falls
 * back or skips that part.
 */
#include "Torvel/SettingsUI/Pages/NotificationsPageModel.h"

#include "Torvel/SettingsUI/SettingsChoices.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/Shell/QuietState.h"
#include "Torvel/Store/Completion/CompletionStyle.h"
#include "TorvelCore/Panel/PanelFormat.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/SettingsUI/NotificationsRules.h"

#include <QVariantMap>

#include <array>

namespace torvel {

namespace {

using SettingsChoices::choice;

// The completion style's key is not in this list, which is why chooseCompletionStyle() emits a
// signal of its own.
const QStringList boundKeys{"reminderDelayMinutes", "quietHoursEnabled", "quietHoursStart", "quietHoursEnd"};

QString styleName(CompletionStyle style) {
    switch (style) {
    case CompletionStyle::expand: return QStringLiteral("expand");
    case CompletionStyle::glance: return QStringLiteral("glance");
    case CompletionStyle::off: return QStringLiteral("off");
    }
    return QStringLiteral("expand");
}

} // namespace

NotificationsPageModel::NotificationsPageModel(L10n* l10n, QuietState* quiet, QObject* parent)
    : QObject(parent), binding(this, boundKeys, [this] { Q_EMIT changed(); }), quiet(quiet),
      style(styleName(torvel::completionStyle(*SettingsStore::defaults()))) {
    binding.setL10n(l10n);
    if (quiet) {
        connect(quiet, &QuietState::reasonsChanged, this, &NotificationsPageModel::quietChanged);
        connect(quiet, &QuietState::focusReadableChanged, this, &NotificationsPageModel::quietChanged);
    }
    // The quiet line is translated text whose property listens to quietChanged, so a new language
    // has to raise that signal too.
    if (l10n) connect(l10n, &L10n::languageChanged, this, &NotificationsPageModel::quietChanged);
}

QVariantList NotificationsPageModel::completionChoices() const {
    return {choice(QStringLiteral("expand"), binding.qText("completion_style_expand")),
            choice(QStringLiteral("glance"), binding.qText("completion_style_glance")),
            choice(QStringLiteral("off"), binding.qText("completion_style_off"))};
}

int NotificationsPageModel::completionIndex() const { return SettingsChoices::indexOf(completionChoices(), style); }

void NotificationsPageModel::chooseCompletionStyle(const QString& chosen) {
    if (chosen != QLatin1String("expand") && chosen != QLatin1String("glance") && chosen != QLatin1String("off")) return;
    // Written before the comparison below, because `style` is a copy and may differ from what is
    // stored by now. Picking the style already shown therefore still stores it.
    if (UserDefaults* defaults = binding.defaults()) defaults->set(chosen.toStdString(), "completionNotificationStyle");
    if (chosen == style) return;
    style = chosen;
    Q_EMIT completionStyleChanged();
}

QVariantList NotificationsPageModel::reminderChoices() const {
    QVariantList choices;
    for (const std::int64_t minutes : NotificationsRules::reminderOptions())
        choices.append(choice(static_cast<int>(minutes),
                              minutes == NotificationsRules::reminderOff
                                  ? binding.qText("reminder_off")
                                  : QString::fromStdString(PanelFormat::format(binding.text("reminder_minutes"), {std::to_string(minutes)}))));
    return choices;
}

bool NotificationsPageModel::reminderOn() const {
    const UserDefaults* defaults = binding.defaults();
    // Zero and negative numbers both count as off.
    return defaults && defaults->integerForKey("reminderDelayMinutes") > 0;
}

bool NotificationsPageModel::quietHoursShown() const {
    const UserDefaults* defaults = binding.defaults();
    return defaults && defaults->boolForKey("quietHoursEnabled");
}

// Without a quiet state, focus counts as unreadable and the note is shown.
bool NotificationsPageModel::focusNoteShown() const { return !quiet || !quiet->focusReadable(); }

QString NotificationsPageModel::quietNowLine() const {
    if (!quiet || quiet->reasons().empty()) return {};
    std::vector<std::string> reasons;
    for (const QString& name : quiet->reasonNames()) reasons.push_back(name.toStdString());
    // The reasons are joined with this page's text lookup, so the list is in the same language as
    // the sentence it is then placed in.
    const std::string list = NotificationsRules::quietReasonList(reasons, [this](std::string_view key) { return binding.text(key); });
    return QString::fromStdString(PanelFormat::format(binding.text("quiet_now"), {list}));
}

void NotificationsPageModel::appear() {
    if (!quiet) return;
    // The probe goes first, so that the recompute runs after focus readability has been checked
    // again.
    quiet->probeFocusReadability();
    quiet->recompute();
}

void NotificationsPageModel::setMuteSwitch(const QString& key, bool on) {
    static const std::array<QString, 3> muteKeys{QStringLiteral("quietHoursEnabled"), QStringLiteral("quietWhileFocus"),
                                                 QStringLiteral("quietWhileScreenShared")};
    // Any other key is ignored, with neither a write nor a recompute.
    if (std::find(muteKeys.begin(), muteKeys.end(), key) == muteKeys.end()) return;
    if (UserDefaults* defaults = binding.defaults()) defaults->set(on, key.toStdString());
    // Comes after the write, so the quiet state looks again once the new value is stored.
    if (quiet) quiet->recompute();
}

QVariantMap NotificationsPageModel::quietWindow() const {
    QVariantMap window;
    const UserDefaults* defaults = binding.defaults();
    for (const char* key : {"quietHoursStart", "quietHoursEnd"}) {
        // A stored 1350 gives quietHoursStartHour 22 and quietHoursStartMinute 30, as 22 × 60 + 30
        // = 1350. Without settings both times are midnight.
        const NotificationsRules::TimeOfDay time = NotificationsRules::timeOfDay(defaults ? defaults->integerForKey(key) : 0);
        window.insert(QLatin1String(key) + QLatin1String("Hour"), time.hour);
        window.insert(QLatin1String(key) + QLatin1String("Minute"), time.minute);
    }
    return window;
}

void NotificationsPageModel::setTime(const QString& key, int hour, int minute) {
    if (key != QLatin1String("quietHoursStart") && key != QLatin1String("quietHoursEnd")) return;
    UserDefaults* defaults = binding.defaults();
    if (!defaults) return;
    const std::int64_t minutes = NotificationsRules::minutesSinceMidnight({hour, minute});
    // A pick of 7:15 becomes 435. The write is skipped when the same number is read back, so
    // setting a picker to the time it already shows stores nothing.
    if (defaults->integerForKey(key.toStdString()) != minutes) defaults->set(minutes, key.toStdString());
}

QString NotificationsPageModel::text(const QString& key, const QString&) const { return binding.qText(key.toStdString()); }

} // namespace torvel
