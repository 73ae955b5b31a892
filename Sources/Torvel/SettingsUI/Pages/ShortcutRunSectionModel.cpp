#include "Torvel/SettingsUI/Pages/ShortcutRunSectionModel.h"

#include "Torvel/AppIntents/NeedsYouShortcut.h"
#include "Torvel/AppIntents/SystemShortcutRunner.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/L10n/L10nPanelStrings.h"
#include "Torvel/SettingsUI/SettingsWindowController.h"
#include "Torvel/Store/AppState.h"
#include "TorvelCore/AccountUsage/Display/UsageTimeContext.h"
#include "TorvelCore/Status/Done/ReminderLabel.h"
#include "TorvelCore/Support/Time.h"

#include <QGuiApplication>
#include <QVariantMap>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace torvel {

namespace {

const QStringList boundKeys{QString::fromUtf8(NeedsYouShortcut::enabledKey.data(), NeedsYouShortcut::enabledKey.size()),
                            QString::fromUtf8(NeedsYouShortcut::identifierKey.data(), NeedsYouShortcut::identifierKey.size()),
                            QString::fromUtf8(NeedsYouShortcut::nameKey.data(), NeedsYouShortcut::nameKey.size())};

QVariantMap item(const std::string& tag, const std::string& label) {
    return {{QStringLiteral("tag"), QString::fromStdString(tag)}, {QStringLiteral("label"), QString::fromStdString(label)}};
}

} // namespace

ShortcutRunSectionModel::Services ShortcutRunSectionModel::Services::production() {
    Services services;
    services.store = []() -> AppState* { return SettingsWindowController::shared().appState.data(); };
    services.folder = SystemShortcutRunner::commandsFolder();
    // Written as the panel writes its times: in the app's language, on its clock.
    services.timeOfDay = [](const QDateTime& at) {
        const TimePoint moment = timePointFromSecondsSince1970(static_cast<double>(at.toMSecsSinceEpoch()) / 1000);
        return QString::fromStdString(ReminderLabel::time(moment, UsageTimeContext::live(L10nPanelStrings())));
    };
    return services;
}

ShortcutRunSectionModel::ShortcutRunSectionModel(L10n* l10n, Services services, QObject* parent)
    : QObject(parent), binding(this, boundKeys, [this] { Q_EMIT changed(); }), outside(std::move(services)) {
    binding.setL10n(l10n);
    connect(outside.center, &ShortcutRunCenter::runStateChanged, this, &ShortcutRunSectionModel::changed);
    connect(outside.center, &ShortcutRunCenter::runEnded, this, &ShortcutRunSectionModel::announceTestResult);
    connect(outside.center, &ShortcutRunCenter::libraryChanged, this, [this] {
        syncName();
        Q_EMIT changed();
    });
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) appear();
        });
    }
}

std::string ShortcutRunSectionModel::identifier() const {
    const UserDefaults* defaults = binding.defaults();
    return defaults ? defaults->stringForKey(NeedsYouShortcut::identifierKey).value_or("") : std::string();
}

std::string ShortcutRunSectionModel::name() const {
    const UserDefaults* defaults = binding.defaults();
    return defaults ? defaults->stringForKey(NeedsYouShortcut::nameKey).value_or("") : std::string();
}

bool ShortcutRunSectionModel::enabled() const {
    const UserDefaults* defaults = binding.defaults();
    return defaults && defaults->boolForKey(NeedsYouShortcut::enabledKey);
}

bool ShortcutRunSectionModel::emptyLibrary() const {
    const auto& library = outside.center->library();
    return library && library->empty();
}

QVariantList ShortcutRunSectionModel::pickerItems() const {
    QVariantList items;
    const std::string chosen = identifier();
    const auto& library = outside.center->library();
    const bool listed = library && std::any_of(library->begin(), library->end(),
                                               [&](const ShortcutEntry& entry) { return entry.id == chosen; });
    if (chosen.empty()) items.push_back(item("", binding.text("run_shortcut_choose")));
    else if (!listed) items.push_back(item(chosen, name() + " " + binding.text("run_shortcut_not_found_suffix")));
    if (library) {
        for (const ShortcutEntry& entry : *library) items.push_back(item(entry.id, entry.name));
    }
    return items;
}

int ShortcutRunSectionModel::pickerIndex() const {
    const QString chosen = QString::fromStdString(identifier());
    const QVariantList items = pickerItems();
    for (int index = 0; index < items.size(); ++index) {
        if (items[index].toMap().value(QStringLiteral("tag")).toString() == chosen) return index;
    }
    return 0;
}

bool ShortcutRunSectionModel::testEnabled() const { return !outside.center->isRunning() && !identifier().empty(); }

QString ShortcutRunSectionModel::testAccessibleName() const {
    return QString::fromStdString(binding.text("run_shortcut_test") + " \u2014 " + name());
}

std::optional<std::string> ShortcutRunSectionModel::outcomeText(bool forSpeech) const {
    const auto& last = outside.center->last();
    if (!last) return std::nullopt;
    const std::string at = outside.timeOfDay ? outside.timeOfDay(last->at).toStdString() : std::string();
    switch (last->outcome.kind) {
    case ShortcutRunOutcome::Kind::ran:
        if (!forSpeech && !outside.center->lastWasTest()) return std::nullopt;
        return L10n::format(binding.text("run_shortcut_ran_note"), {at});
    case ShortcutRunOutcome::Kind::missing: return binding.text("run_shortcut_missing_note");
    case ShortcutRunOutcome::Kind::failed: return L10n::format(binding.text("run_shortcut_failed_note"), {at});
    case ShortcutRunOutcome::Kind::timedOut: return binding.text("run_shortcut_timeout_note");
    case ShortcutRunOutcome::Kind::unavailable: return binding.text("run_shortcut_unavailable_note");
    }
    return std::nullopt;
}

QString ShortcutRunSectionModel::statusLine() const {
    if (outside.center->isRunning()) return binding.qText("run_shortcut_running_note");
    return QString::fromStdString(outcomeText(false).value_or(""));
}

bool ShortcutRunSectionModel::showsInFolder() const {
    const auto& last = outside.center->last();
    return !outside.center->isRunning() && last && last->outcome.kind == ShortcutRunOutcome::Kind::failed;
}

void ShortcutRunSectionModel::appear() { outside.center->refreshLibrary(); }

void ShortcutRunSectionModel::choose(const QString& tag) {
    UserDefaults* defaults = binding.defaults();
    if (!defaults) return;
    const std::string chosen = tag.toStdString();
    defaults->set(chosen, NeedsYouShortcut::identifierKey);
    if (const auto& library = outside.center->library()) {
        const auto entry = std::find_if(library->begin(), library->end(),
                                        [&](const ShortcutEntry& candidate) { return candidate.id == chosen; });
        if (entry != library->end()) defaults->set(entry->name, NeedsYouShortcut::nameKey);
    }
}

void ShortcutRunSectionModel::test() {
    AppState* store = outside.store ? outside.store() : nullptr;
    if (store) store->runShortcutTest();
}

void ShortcutRunSectionModel::openFolder() {
    std::error_code ignored;
    if (!std::filesystem::exists(outside.folder, ignored)) {
        std::filesystem::create_directories(std::filesystem::path(outside.folder).parent_path(), ignored);
        // Only the user may write where the app runs commands from.
        ::mkdir(outside.folder.c_str(), 0700);
    }
    outside.opener().openURL(QUrl::fromLocalFile(QString::fromStdString(outside.folder)));
}

void ShortcutRunSectionModel::showInFolder() {
    const std::string chosen = identifier();
    if (chosen.empty()) return;
    outside.opener().reveal(QString::fromStdString(outside.folder + "/" + chosen));
}

QString ShortcutRunSectionModel::text(const QString& key, const QString&) const {
    return binding.qText(key.toStdString());
}

void ShortcutRunSectionModel::syncName() {
    UserDefaults* defaults = binding.defaults();
    const auto& library = outside.center->library();
    if (!defaults || !library || library->empty()) return;
    const std::string chosen = identifier();
    const auto entry = std::find_if(library->begin(), library->end(),
                                    [&](const ShortcutEntry& candidate) { return candidate.id == chosen; });
    if (entry != library->end() && entry->name != name()) defaults->set(entry->name, NeedsYouShortcut::nameKey);
}

void ShortcutRunSectionModel::announceTestResult() {
    if (!outside.center->lastWasTest()) return;
    if (const std::optional<std::string> spoken = outcomeText(true)) {
        outside.announcer().announce(QString::fromStdString(*spoken), AccessibilityAnnouncer::Priority::assertive);
    }
}

} // namespace torvel
