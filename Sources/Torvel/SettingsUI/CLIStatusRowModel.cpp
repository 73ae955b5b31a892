/*
 * Backs one agent's row: its display strings are worked out from the row's inputs, the switch
 * state and the shared write gate. Getters ask `lines()` for a fresh verdict and turn it into
 * localized text, so no display state is cached that could go stale. A hook write takes the gate
 * with `begin`, passes `runInBackground` one lambda that writes and re-reads and one that stores
 * the outcome, then releases the gate and emits `changed`. The re-read values override the inputs
 * until a later status walk brings a different value.
 */
#include "Torvel/SettingsUI/CLIStatusRowModel.h"

#include "Torvel/Codex/CodexHookTrustModel.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/Platform/DesktopOpener.h"
#include "Torvel/SettingsUI/AgentHookMutation.h"
#include "Torvel/SettingsUI/SettingsBackground.h"
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+Switches.h"

namespace torvel {

namespace {

// Outcome of a switch write. The state is re-read after the write, so a failed write still reports
// what is really there.
struct SwitchResult {
    bool ok = false;
    bool enabledNow = false;
    bool installed = false;
};

// Outcome of a Claude hooks write. `removable` is kept apart from `installed` because the row can
// have something left to remove without counting as installed.
struct ClaudeHooksResult {
    bool ok = false;
    bool installed = false;
    bool removable = false;
};

} // namespace

// The service pointers are kept as given and not owned here. Null is accepted for each, and every
// use checks for it or follows a check.
CLIStatusRowModel::CLIStatusRowModel(Inputs inputs, Services services, std::function<void()> onToggle, QObject* parent)
    : QObject(parent), inputs(std::move(inputs)), services(std::move(services)), onToggle(std::move(onToggle)) {
    // `this->` is needed: the parameters have the members' names and were already moved from.
    const bool present = this->inputs.exists;
    // The lambda ignores its argument and answers with `exists`, so the known presence is used for
    // this first reading.
    isOn = ConfigInstaller::isEnabled(this->inputs.source, this->services.writes.host(),
                                      [present](std::string_view) { return present; });
    // All three sources feed the one `changed` signal that the non-constant properties share, so
    // any of them makes the view read the whole row again.
    if (this->services.mutation) connect(this->services.mutation, &AgentHookMutation::changed, this, &CLIStatusRowModel::changed);
    if (this->services.l10n) connect(this->services.l10n, &L10n::languageChanged, this, &CLIStatusRowModel::changed);
    if (this->services.codexTrust) connect(this->services.codexTrust, &CodexHookTrustModel::changed, this, &CLIStatusRowModel::changed);
}

std::string CLIStatusRowModel::localized(std::string_view key) const {
    // Without a localizer the key itself is shown.
    return services.l10n ? (*services.l10n)[key] : std::string(key);
}

QString CLIStatusRowModel::text(const QString& key, const QString&) const { return QString::fromStdString(localized(key.toStdString())); }

QString CLIStatusRowModel::name() const { return QString::fromStdString(inputs.name); }
QString CLIStatusRowModel::source() const { return QString::fromStdString(inputs.source); }
QString CLIStatusRowModel::configPath() const { return QString::fromStdString(inputs.configPath); }

// True only while this row's own agent is being written; another agent's write shows up through
// `isBusy()` instead.
bool CLIStatusRowModel::changing() const {
    return services.mutation && services.mutation->writingSource() == inputs.source;
}

// The re-read after a write wins over the input. With an input of false and a re-read of true, the
// row counts as installed.
bool CLIStatusRowModel::installedNow() const { return installedAfterAction.value_or(inputs.installed); }

// Most recent knowledge first: the re-read after a write, then the status walk's value, then plain
// installation. A re-read of false therefore gives false even when `installedNow()` is true.
bool CLIStatusRowModel::hooksPresent() const {
    if (removableAfterAction) return *removableAfterAction;
    if (inputs.removableHooks) return *inputs.removableHooks;
    return installedNow();
}

CLIStatusRowLines CLIStatusRowModel::lines() const {
    return CLIStatusRowLines::of({
        .source = inputs.source,
        .exists = inputs.exists,
        .enabled = isOn,
        .installedNow = installedNow(),
        .hooksPresent = hooksPresent(),
        .failureKey = services.mutation ? services.mutation->failure(inputs.source) : std::nullopt,
    });
}

QString CLIStatusRowModel::switchLabel() const {
    return lines().switchLabelledSessions ? QString::fromStdString(localized("sessions")) : QString();
}

QString CLIStatusRowModel::switchAccessibleName() const {
    if (!lines().switchLabelledSessions) return name();
    return name() + QStringLiteral(" · ") + QString::fromStdString(localized("sessions"));
}

QString CLIStatusRowModel::codexLine() const {
    switch (lines().codexLine) {
    case CLIStatusRowLines::CodexLine::trust: return QStringLiteral("trust");
    case CLIStatusRowLines::CodexLine::detected: return QStringLiteral("detected");
    case CLIStatusRowLines::CodexLine::nothing: break;
    }
    return QStringLiteral("nothing");
}

QString CLIStatusRowModel::trustCaption() const {
    if (lines().codexLine != CLIStatusRowLines::CodexLine::trust) return {};
    if (!services.codexTrust || !services.codexTrust->showsTerminalCaption()) return {};
    return QString::fromStdString(localized("codex_hooks_trust_caption"));
}

CodexHookTrustModel* CLIStatusRowModel::codexTrust() const {
    return lines().codexLine == CLIStatusRowLines::CodexLine::trust ? services.codexTrust : nullptr;
}

QString CLIStatusRowModel::statusLine() const {
    switch (lines().statusLine) {
    case CLIStatusRowLines::StatusLine::configPath: return QStringLiteral("configPath");
    case CLIStatusRowLines::StatusLine::hooksNotInstalled: return QStringLiteral("hooksNotInstalled");
    case CLIStatusRowLines::StatusLine::notDetected: return QStringLiteral("notDetected");
    case CLIStatusRowLines::StatusLine::nothing: break;
    }
    return QStringLiteral("nothing");
}

QString CLIStatusRowModel::statusText() const {
    switch (lines().statusLine) {
    case CLIStatusRowLines::StatusLine::configPath: return configPath();
    case CLIStatusRowLines::StatusLine::hooksNotInstalled: return QString::fromStdString(localized("cli_hooks_not_installed"));
    case CLIStatusRowLines::StatusLine::notDetected: return QString::fromStdString(localized("not_detected"));
    case CLIStatusRowLines::StatusLine::nothing: break;
    }
    return {};
}

QString CLIStatusRowModel::claudeHooksStatusText() const {
    const auto key = lines().claudeHooksStatusKey;
    return key ? QString::fromStdString(localized(*key)) : QString();
}

// Rests on the same `canRemoveHooks` as `pressClaudeHooksButton()`, so the caption and the action
// agree.
QString CLIStatusRowModel::claudeHooksButtonText() const {
    return QString::fromStdString(localized(lines().canRemoveHooks ? "remove_hooks" : "reinstall_hooks"));
}

QString CLIStatusRowModel::failureText() const {
    const auto key = lines().failureKey;
    return key ? QString::fromStdString(localized(*key)) : QString();
}

void CLIStatusRowModel::setInstalled(bool installed) {
    // An unchanged report keeps the re-read. With an input of false and a re-read of true, another
    // false returns here and the row stays installed, while true is stored and clears the re-read.
    if (inputs.installed == installed) return;
    inputs.installed = installed;
    installedAfterAction.reset();
    Q_EMIT changed();
}

void CLIStatusRowModel::setRemovableHooks(std::optional<bool> removable) {
    if (inputs.removableHooks == removable) return;
    inputs.removableHooks = removable;
    removableAfterAction.reset();
    Q_EMIT changed();
}

void CLIStatusRowModel::changeEnabled(bool enabled) {
    AgentHookMutation* gate = services.mutation;
    if (!gate || changing() || gate->isBusy()) {
        // The switch snaps back to the state it shows.
        Q_EMIT changed();
        return;
    }
    // This branch runs synchronously without calling `begin`, so it has nothing to release.
    if (inputs.source == "claude") {
        // Claude Code's switch is its sessions; its hooks have a button of their own.
        ConfigInstaller::setClaudeSessionsEnabled(enabled, services.writes.host());
        isOn = enabled;
        Q_EMIT changed();
        if (onToggle) onToggle();
        return;
    }
    if (!gate->begin(inputs.source)) return;
    // The work lambda gets copies and does not capture `this`, so it never touches the row's
    // members.
    const std::string source = inputs.source;
    const AgentHookWrites writes = services.writes;
    runInBackground<SwitchResult>(
        this,
        [writes, source, enabled] {
            SwitchResult result;
            result.ok = writes.setEnabled(source, enabled);
            // Read after the write, so that the switch shows the resulting state and not the
            // requested one.
            result.enabledNow = ConfigInstaller::isEnabled(source, writes.host());
            result.installed = writes.isInstalled(source);
            return result;
        },
        [this, enabled](SwitchResult result) {
            isOn = result.enabledNow;
            installedAfterAction = result.installed;
            // `services.mutation` needs no check here: the gate was non-null when the write began
            // and `services` is not reassigned.
            if (!result.ok)
                services.mutation->recordFailure(inputs.source,
                                                 std::string(CLIStatusRowLines::switchFailureKey(inputs.source, enabled)));
            if (onToggle) onToggle();
            services.mutation->release();
            // Emitted after the release, so the view reads `changing` once the gate has been let
            // go.
            Q_EMIT changed();
        });
}

void CLIStatusRowModel::changeClaudeHooks(bool enabled) {
    AgentHookMutation* gate = services.mutation;
    // `begin` comes last because a successful call has to be matched by the `release` in the
    // completion.
    if (!gate || changing() || !gate->begin(inputs.source)) return;
    const AgentHookWrites writes = services.writes;
    runInBackground<ClaudeHooksResult>(
        this,
        [writes, enabled] {
            ClaudeHooksResult result;
            result.ok = writes.setClaudeHooksEnabled(enabled);
            result.installed = writes.isInstalled("claude");
            result.removable = writes.claudeHooksRemovable();
            return result;
        },
        [this, enabled](ClaudeHooksResult result) {
            installedAfterAction = result.installed;
            removableAfterAction = result.removable;
            if (!result.ok)
                services.mutation->recordFailure(inputs.source, std::string(CLIStatusRowLines::claudeHooksFailureKey(enabled)));
            if (onToggle) onToggle();
            services.mutation->release();
            Q_EMIT changed();
        });
}

void CLIStatusRowModel::pressClaudeHooksButton() { changeClaudeHooks(!lines().canRemoveHooks); }

void CLIStatusRowModel::reveal() {
    if (services.opener) services.opener->reveal(QString::fromStdString(inputs.fullPath));
}

} // namespace torvel
