/*
 * Backs the Advanced page by reading values on demand from the stored settings, the Codex CLI
 * controller and the session store, so a bare changed signal is enough to make bound values read
 * again. Setters write to the settings and leave the redraw to the settings' own valueChanged.
 * Adding, removing, reinstalling and uninstalling hooks follow one path: take the shared gate with
 * begin, copy the write functions, do the file work in the background, then in the completion
 * report the result, refresh the stored install states and release the gate.
 */
#include "Torvel/SettingsUI/Pages/AdvancedPageModel.h"

#include "Torvel/Codex/CodexCLIQuestionsController.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/SettingsUI/AgentHookMutation.h"
#include "Torvel/SettingsUI/SettingsBackground.h"
#include "Torvel/SettingsUI/UserSettings.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Panel/NotchHeightMode.h"
#include "TorvelCore/SettingsUI/AdvancedSettingsRules.h"
#include "TorvelCore/SettingsUI/CLIStatusWalk.h"
#include "TorvelCore/SettingsUI/HiddenSessionCounts.h"
#include "TorvelCore/Text/Text.h"

#include <QVariantMap>

#include <cmath>
#include <iterator>
#include <variant>

namespace torvel {

namespace {

// These keys serve the getters, the setters and the watch list in setSettings; a key added here
// has to join that list too, or it goes unwatched.
const QString notchHeightModeKey = QStringLiteral("notchHeightMode");
const QString customNotchHeightKey = QStringLiteral("customNotchHeight");
const QString mascotSpeedKey = QStringLiteral("mascotSpeed");
const QString autoApproveToolsKey = QStringLiteral("autoApproveTools");
const QString claudeConfigDirKey = QStringLiteral("claude_config_dir");
const QString hiddenFoldersKey = QStringLiteral("hiddenSessionCwdPatterns");
const QString showHeadlessRunsKey = QStringLiteral("showHeadlessRuns");
const QString returnWindowHoursKey = QStringLiteral("returnWindowHours");

} // namespace

// The parameter hides the member of the same name and has been moved from by the time the body
// runs, hence the explicit this-> on each use.
AdvancedPageModel::AdvancedPageModel(Services services, QObject* parent) : QObject(parent), services(std::move(services)) {
    // busy has no signal of its own: it is read again when the gate reports a change.
    if (this->services.mutation) connect(this->services.mutation, &AgentHookMutation::changed, this, &AdvancedPageModel::changed);
    if (this->services.l10n) connect(this->services.l10n, &L10n::languageChanged, this, &AdvancedPageModel::changed);
    followCodexCLIQuestions();
}

// Asks only for a controller that already exists, so before the store has made one this does
// nothing. It can be called again at any time, for instance when the store replaces its
// controller.
void AdvancedPageModel::followCodexCLIQuestions() {
    CodexCLIQuestionsController* controller = services.codexCLIQuestions ? services.codexCLIQuestions() : nullptr;
    if (!controller) return;
    // Dropping the earlier connection first keeps a repeated call from emitting changed twice for
    // one state change.
    QObject::disconnect(followingCodexCLI);
    followingCodexCLI = connect(controller, &CodexCLIQuestionsController::connectionStateChanged, this,
                                &AdvancedPageModel::changed);
    Q_EMIT changed();
}

// Unlike the readers, this goes through startCodexCLIQuestions, which makes the controller when
// there is none yet; without one the switch is not stored either.
void AdvancedPageModel::setCodexCLIAnswersEnabled(bool enabled) {
    CodexCLIQuestionsController* controller = services.startCodexCLIQuestions ? services.startCodexCLIQuestions() : nullptr;
    if (!controller) return;
    // A connection that was never made, or whose sender is gone, tests false, so a controller made
    // by this very call gets followed as well.
    if (!followingCodexCLI) followCodexCLIQuestions();
    // The choice is stored before reconcileEnablement, which is passed no value and so has to find
    // the new one already in place.
    if (controller->defaults) controller->defaults->set(enabled, CodexCLIQuestionPreferences::enabledKey);
    controller->reconcileEnablement();
}

// Checks an existing controller only; asking for a check does not create one.
void AdvancedPageModel::checkCodexCLIConnection() {
    if (CodexCLIQuestionsController* controller = services.codexCLIQuestions ? services.codexCLIQuestions() : nullptr) {
        controller->checkConnection();
    }
}

// Without a translator the key itself is returned, so labels show their key rather than nothing.
std::string AdvancedPageModel::localized(std::string_view key) const {
    return services.l10n ? (*services.l10n)[key] : std::string(key);
}

QString AdvancedPageModel::text(const QString& key, const QString&) const { return QString::fromStdString(localized(key.toStdString())); }

// Null is allowed: the getters then fall back to their defaults and the setters do nothing. The
// old settings are disconnected first, so they can no longer trigger a redraw here.
void AdvancedPageModel::setSettings(UserSettings* settings) {
    if (store == settings) return;
    QObject::disconnect(following);
    store = settings;
    if (store) {
        for (const QString& key : {notchHeightModeKey, customNotchHeightKey, mascotSpeedKey, autoApproveToolsKey, claudeConfigDirKey,
                                   hiddenFoldersKey, showHeadlessRunsKey, returnWindowHoursKey})
            store->watch(key);
        following = connect(store.data(), &UserSettings::valueChanged, this, &AdvancedPageModel::changed);
    }
    Q_EMIT changed();
}

// Without settings, or with stored text that names no known mode, this falls back to matching the
// notch. The number handed out is the enum's value, while setNotchHeightMode uses it as an index
// into allCases, so the two orders must agree; showsCustomHeight also relies on custom being 2.
int AdvancedPageModel::notchHeightMode() const {
    if (!store) return 0;
    const auto mode = NotchHeightModes::fromRaw(store->stringValue(notchHeightModeKey).toStdString());
    return static_cast<int>(mode.value_or(NotchHeightMode::matchNotch));
}

void AdvancedPageModel::setNotchHeightMode(int mode) {
    // The size is cast to int so that a negative mode is compared as a signed number. Anything out
    // of range is ignored and the stored mode stays.
    if (!store || mode < 0 || mode >= static_cast<int>(NotchHeightModes::allCases.size())) return;
    const std::string_view raw = NotchHeightModes::rawValue(NotchHeightModes::allCases[static_cast<std::size_t>(mode)]);
    // The mode is stored as its raw text, not its number. The length is passed along because a
    // string_view need not end in a null byte.
    store->setValue(notchHeightModeKey, QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size())));
}

double AdvancedPageModel::customHeight() const { return store ? store->doubleValue(customNotchHeightKey) : 0; }

void AdvancedPageModel::setCustomHeight(double points) {
    if (store) store->setValue(customNotchHeightKey, AdvancedSettingsRules::roundedHeight(points));
}

QString AdvancedPageModel::customHeightText() const {
    // Rounded again although setCustomHeight stores rounded values, since the setting may have
    // been written elsewhere; the cast alone would cut 37.6 to 37.
    const auto shown = static_cast<long long>(AdvancedSettingsRules::roundedHeight(customHeight()));
    return QString::fromStdString(L10n::format(localized("unit_pt"), {std::to_string(shown)}));
}

// The setting is a whole-number speed while the page shows a switch, so the rules translate in
// both directions. Without settings the switch reads off.
bool AdvancedPageModel::animatesMascots() const {
    return store && AdvancedSettingsRules::animatesMascots(store->integerValue(mascotSpeedKey));
}

void AdvancedPageModel::setAnimatesMascots(bool animates) {
    if (store) store->setValue(mascotSpeedKey, static_cast<qlonglong>(AdvancedSettingsRules::mascotSpeed(animates)));
}

// All the tools share one stored string, and each row asks the rules whether its tool is in it.
// The row order is that of allAutoApproveTools, and the description's key is built from the tool's
// name: a tool called Bash needs a translation under auto_approve_Bash.
QVariantList AdvancedPageModel::autoApproveTools() const {
    const std::string stored = store ? store->stringValue(autoApproveToolsKey).toStdString() : std::string();
    QVariantList tools;
    for (const std::string_view tool : AdvancedSettingsRules::allAutoApproveTools) {
        const QString name = QString::fromUtf8(tool.data(), static_cast<qsizetype>(tool.size()));
        tools.append(QVariantMap{
            {QStringLiteral("tool"), name},
            {QStringLiteral("description"), QString::fromStdString(localized("auto_approve_" + std::string(tool)))},
            {QStringLiteral("on"), AdvancedSettingsRules::autoApproves(stored, tool)},
        });
    }
    return tools;
}

void AdvancedPageModel::setAutoApprove(const QString& tool, bool on) {
    if (!store) return;
    // The current string is read at the moment of the click and handed to the rule with the one
    // change, because the whole value is written back and a stale copy would undo other tools'
    // changes.
    const std::string stored = store->stringValue(autoApproveToolsKey).toStdString();
    store->setValue(autoApproveToolsKey,
                    QString::fromStdString(AdvancedSettingsRules::autoApproveWritten(stored, tool.toStdString(), on)));
}

QString AdvancedPageModel::claudeConfigDir() const { return store ? store->stringValue(claudeConfigDirKey) : QString(); }

void AdvancedPageModel::commitClaudeConfigDir(const QString& typed) {
    if (store) store->setValue(claudeConfigDirKey, QString::fromStdString(Text::trimmed(typed.toStdString())));
}

// Shows the folder the service reports as in use, which can differ from the text in the field.
QString AdvancedPageModel::claudeConfigResolved() const {
    const std::string shown = services.claudeConfigShown ? services.claudeConfigShown() : std::string();
    return QString::fromStdString(L10n::format(localized("claude_config_dir_resolved"), {shown}));
}

// Counts afresh on each call and keeps nothing, so the three lines below each run their own count
// when changed fires. The session map belongs to the store and is only borrowed for this call.
// Without sessions or settings the counts are the defaults; without a pin source no session is
// taken as pinned.
HiddenSessionCounts AdvancedPageModel::hiddenCounts() const {
    const std::map<std::string, SessionSnapshot>* sessions = services.store.sessions ? services.store.sessions() : nullptr;
    if (!sessions || !store) return {};
    return HiddenSessionCounts::count(*sessions, services.store.pinnedIds ? services.store.pinnedIds() : std::set<std::string>(),
                                      store->stringValue(hiddenFoldersKey).toStdString(),
                                      store->boolValue(showHeadlessRunsKey),
                                      static_cast<int>(store->integerValue(returnWindowHoursKey)));
}

// Zero is shown as a number here, while the two lines below have a sentence of their own for it.
QString AdvancedPageModel::hiddenFoldersCount() const {
    return QString::fromStdString(L10n::format(localized("hidden_folders_count"), {std::to_string(hiddenCounts().folders)}));
}

QString AdvancedPageModel::hiddenHeadlessLine() const {
    const std::size_t count = hiddenCounts().headless;
    if (count < 1) return QString::fromStdString(localized("headless_runs_hidden_none"));
    return QString::fromStdString(L10n::format(localized("headless_runs_hidden_count"), {std::to_string(count)}));
}

QString AdvancedPageModel::returningHiddenLine() const {
    const std::size_t count = hiddenCounts().returning;
    if (count < 1) return QString::fromStdString(localized("returning_sessions_hidden_none"));
    return QString::fromStdString(L10n::format(localized("returning_sessions_hidden_count"), {std::to_string(count)}));
}

// The gate is shared, so this can be true because of a write that this page did not start.
bool AdvancedPageModel::busy() const { return services.mutation && services.mutation->isBusy(); }

// Text and error flag are both set before the one signal they share, so a view reading them then
// gets a matching pair.
void AdvancedPageModel::show(const QString& text, bool isError) {
    message = text;
    messageIsError = isError;
    Q_EMIT statusChanged();
}

// Passing true marks the walk as following a write, as AgentsPageModel does after a row's change.
void AdvancedPageModel::diskChanged() {
    // Only the stored snapshot is refreshed: the Agents page reads it when it shows.
    services.writes.walkStatuses(true, [](const CLIStatusWalk::StatusMap&) {});
}

namespace {

struct CustomTemplate {
    const char* label;
    HookFormat format;
};

// The position in this table is the templateIndex that addCustomCLI receives, and customTemplates
// lists the labels in the same order, so an entry can move without the two coming apart.
constexpr CustomTemplate customTemplateChoices[] = {
    {"Claude", HookFormat::claude}, {"Codex/Gemini", HookFormat::nested}, {"Cursor", HookFormat::flat},
    {"Copilot", HookFormat::copilot}};

// Saving the agent and installing its hooks can end differently: outcome tells about the first,
// and installed stays false unless the second worked too.
struct AddResult {
    std::variant<CustomCLIConfig, CustomCLIFailure> outcome;
    bool installed = false;
};

// The shared Codex server's connection as the questions controller holds it; without the
// controller (no store yet) the row shows it disconnected.
CodexCLIConnectionState shownConnection(const AdvancedPageModel::Services& services) {
    const CodexCLIQuestionsController* controller = services.codexCLIQuestions ? services.codexCLIQuestions() : nullptr;
    return controller ? controller->connectionState() : CodexCLIConnectionState::disconnected;
}

} // namespace

QString AdvancedPageModel::codexCLIStatus() const {
    // Disconnected and unavailable share one sentence. With no default label, a compiler can warn
    // about a state added later and not handled here.
    switch (shownConnection(services)) {
    case CodexCLIConnectionState::connecting: return text(QStringLiteral("codex_cli_answers_checking"));
    case CodexCLIConnectionState::connected: return text(QStringLiteral("codex_cli_answers_connected"));
    case CodexCLIConnectionState::disconnected:
    case CodexCLIConnectionState::unavailable: break;
    }
    return text(QStringLiteral("codex_cli_answers_unavailable"));
}

QString AdvancedPageModel::codexCLISocketLine() const {
    const CodexCLIConnectionState state = shownConnection(services);
    // The socket is hidden while connecting as well, so it appears only together with the
    // unavailable sentence.
    if (state == CodexCLIConnectionState::connecting || state == CodexCLIConnectionState::connected) return {};
    const InstallerHost host = services.writes.host ? services.writes.host() : InstallerHost{};
    const std::string socket = ConfigInstaller::codexHome(host) + "/app-server-control/app-server-control.sock";
    return QString::fromStdString(L10n::format(localized("codex_cli_answers_socket"), {ClaudeConfigPaths::displayPath(socket, host.homeDir)}));
}

QVariantList AdvancedPageModel::customCLIs() const {
    QVariantList rows;
    if (!services.writes.customCLIConfigs) return rows;
    for (const CustomCLIConfig& custom : services.writes.customCLIConfigs()) {
        // source identifies the agent for removeCustomCLI; name and detail are for display, and
        // removeName joins the translated verb with the agent's name.
        rows.append(QVariantMap{
            {QStringLiteral("name"), QString::fromStdString(custom.name)},
            {QStringLiteral("detail"), QString::fromStdString(custom.source + " · " + custom.configPath)},
            {QStringLiteral("source"), QString::fromStdString(custom.source)},
            {QStringLiteral("removeName"), QString::fromStdString(localized("remove") + " " + custom.name)},
        });
    }
    return rows;
}

QStringList AdvancedPageModel::customTemplates() const {
    QStringList labels;
    for (const CustomTemplate& choice : customTemplateChoices) labels.append(QString::fromLatin1(choice.label));
    return labels;
}

void AdvancedPageModel::addCustomCLI(const QString& name, const QString& source, const QString& configPath,
                                     int templateIndex, const QString& configKey) {
    AgentHookMutation* gate = services.mutation;
    // When the gate is already taken the request is dropped without a message. Once begin
    // succeeds, each path through the completion must reach release, or later hook writes stay
    // blocked.
    if (!gate || !gate->begin(std::nullopt)) return;
    // An index outside the table falls back to the Claude format: 2 picks flat, while -1 and 4
    // both give claude.
    const HookFormat format = templateIndex >= 0 && templateIndex < static_cast<int>(std::size(customTemplateChoices))
                                  ? customTemplateChoices[templateIndex].format
                                  : HookFormat::claude;
    // The worker gets copies of the write functions and plain strings instead of this, so it reads
    // none of the page's members off the main thread.
    const AgentHookWrites writes = services.writes;
    runInBackground<AddResult>(
        this,
        [writes, name = name.toStdString(), source = source.toStdString(), path = configPath.toStdString(), format,
         key = configKey.toStdString()] {
            AddResult result{writes.addCustomCLI(name, source, path, format, key), false};
            // Hooks are installed only for an agent that was saved, and under the source in the
            // saved config rather than the one typed.
            if (const auto* saved = std::get_if<CustomCLIConfig>(&result.outcome))
                result.installed = writes.setEnabled(saved->source, true);
            return result;
        },
        [this, source](AddResult result) {
            if (const auto* failure = std::get_if<CustomCLIFailure>(&result.outcome)) {
                // The sentence names the source trimmed and lowercased, so " MyTool " appears as
                // mytool. customCLIAdded is not emitted on this path, so the form is not told to
                // start afresh.
                const std::string typed = Text::lowercased(Text::trimmed(source.toStdString()));
                show(QString::fromStdString(L10n::format(localized(sentenceKey(*failure)), {typed})), true);
            } else {
                // Saved, but an agent whose hooks did not go in is no success.
                show(text(result.installed ? QStringLiteral("custom_cli_saved") : QStringLiteral("install_failed")),
                     !result.installed);
                Q_EMIT customCLIsChanged();
                Q_EMIT customCLIAdded();
                diskChanged();
            }
            services.mutation->release();
        });
}

void AdvancedPageModel::removeCustomCLI(const QString& source) {
    AgentHookMutation* gate = services.mutation;
    if (!gate || !gate->begin(std::nullopt)) return;
    const AgentHookWrites writes = services.writes;
    runInBackground<bool>(
        this,
        [writes, source = source.toStdString()] {
            // The hooks come out while the agent is still stored; a false result returns before
            // the stored agent is touched.
            if (!writes.setEnabled(source, false)) return false;
            writes.removeCustomCLI(source);
            return true;
        },
        [this](bool removed) {
            // An agent whose hooks stay in its file stays listed, so it can be removed again.
            if (!removed) show(text(QStringLiteral("hooks_remove_failed")), true);
            // Runs after a failure too. Success shows no message of its own, so an earlier status
            // line stays.
            Q_EMIT customCLIsChanged();
            diskChanged();
            services.mutation->release();
        });
}

void AdvancedPageModel::reinstall() {
    AgentHookMutation* gate = services.mutation;
    if (!gate || !gate->begin(std::nullopt)) return;
    // Taken before the work starts, so a success clears just the row failures that stood at that
    // moment.
    const std::vector<std::string> failing = gate->failingRowsWithHooksOn(services.writes.host());
    const AgentHookWrites writes = services.writes;
    runInBackground<std::vector<InstallFailure>>(this, [writes] { return writes.reinstall(); },
                                                 [this, failing](std::vector<InstallFailure> failures) {
                                                     // A single failure leaves the earlier row failures
                                                     // in place.
                                                     if (failures.empty()) {
                                                         services.mutation->clearFailures(failing);
                                                         show(text(QStringLiteral("hooks_installed")), false);
                                                     } else {
                                                         show(text(QStringLiteral("install_failed")), true);
                                                     }
                                                     // Whatever it left, the Agents page shows what is there now.
                                                     diskChanged();
                                                     services.mutation->release();
                                                 });
}

void AdvancedPageModel::uninstall() {
    AgentHookMutation* gate = services.mutation;
    if (!gate || !gate->begin(std::nullopt)) return;
    const std::vector<std::string> failing = gate->failingRowsWithHooksOn(services.writes.host());
    const AgentHookWrites writes = services.writes;
    runInBackground<std::vector<UninstallFailure>>(
        this, [writes] { return writes.uninstall(); },
        [this, failing](std::vector<UninstallFailure> failures) {
            // The states are walked again on both outcomes, because a failed uninstall may still
            // have removed some hooks.
            diskChanged();
            if (failures.empty()) {
                services.mutation->clearFailures(failing);
                show(text(QStringLiteral("hooks_uninstalled")), false);
            } else {
                // Built from the list of failures, where reinstall shows one general sentence.
                show(QString::fromStdString(AdvancedSettingsRules::uninstallFailureLine(failures)), true);
            }
            services.mutation->release();
        });
}

} // namespace torvel
