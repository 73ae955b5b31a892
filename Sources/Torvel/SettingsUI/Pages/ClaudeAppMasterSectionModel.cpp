/*
 * Keeps two flags, whether the app was found and whether it is followed, and derives the section's
 * state from them and the trust hint. appear() reads both flags afresh, and the constructor calls
 * it so that they hold real values from the start. toggle() writes through ConfigInstaller and
 * then sets its flag directly. services.host is called unchecked and must be set, while l10n and
 * hint may be null.
 */
#include "Torvel/SettingsUI/Pages/ClaudeAppMasterSectionModel.h"

#include "Torvel/Installer/HookInstaller.h"
#include "Torvel/ClaudeApp/ClaudechatAccessibilityHintModel.h"
#include "Torvel/L10n/L10n.h"
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+Switches.h"

#include <QGuiApplication>
#include <QWindow>

namespace torvel {

ClaudeAppMasterSectionModel::Services ClaudeAppMasterSectionModel::Services::production() {
    return {.l10n = &L10n::shared(), .host = [] { return HookInstaller::appHost(); },
            .hint = &ClaudechatAccessibilityHintModel::shared()};
}

ClaudeAppMasterSectionModel::ClaudeAppMasterSectionModel(Services services, QObject* parent)
    : QObject(parent), services(std::move(services)) {
    if (this->services.l10n) connect(this->services.l10n, &L10n::languageChanged, this, &ClaudeAppMasterSectionModel::stateChanged);
    if (ClaudechatAccessibilityHintModel* hint = this->services.hint) {
        connect(hint, &ClaudechatAccessibilityHintModel::trustedChanged, this, &ClaudeAppMasterSectionModel::stateChanged);
        // Coming back from the system's settings makes a window the focused one again.
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            connect(app, &QGuiApplication::focusWindowChanged, hint, [hint](QWindow* window) {
                // A null window means that no window of the app has focus, so only gaining focus
                // reads the trust again. The hint is the connection's context object, so its
                // destruction ends the connection before the captured pointer could dangle.
                if (window) hint->refresh();
            });
    }
    appear();
}

bool ClaudeAppMasterSectionModel::claudeAppExists(const InstallerHost& host) const {
    for (const std::string_view source : ConfigInstaller::claudeAppSources)
        if (ConfigInstaller::cliExists(source, host)) return true;
    return false;
}

bool ClaudeAppMasterSectionModel::hintShown() const { return installed && following && services.hint && !services.hint->trusted(); }

void ClaudeAppMasterSectionModel::appear() {
    const InstallerHost host = services.host();
    installed = claudeAppExists(host);
    following = ConfigInstaller::claudeAppEnabled(host);
    // A changed trust already emits stateChanged() from in here, so both flags must be set before
    // this call. The emit below covers the case where the trust stayed the same.
    if (services.hint) services.hint->refresh();
    Q_EMIT stateChanged();
}

void ClaudeAppMasterSectionModel::requestAccess() {
    if (services.hint) services.hint->requestAccess();
}

void ClaudeAppMasterSectionModel::toggle(bool enabled) {
    // With the app absent there is no switch, so nothing may write its keys.
    if (!installed) return;
    ConfigInstaller::setClaudeAppEnabled(enabled, services.host());
    // Takes the requested value without reading it back; the next appear() shows what is stored.
    following = enabled;
    Q_EMIT stateChanged();
}

QString ClaudeAppMasterSectionModel::text(const QString& key, const QString&) const {
    return QString::fromStdString(services.l10n ? (*services.l10n)[key.toStdString()] : key.toStdString());
}

} // namespace torvel
