#include "Torvel/SettingsUI/Pages/ClaudeAppMasterSectionModel.h"

#include "Torvel/Installer/HookInstaller.h"
#include "Torvel/L10n/L10n.h"
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+Switches.h"

namespace torvel {

ClaudeAppMasterSectionModel::Services ClaudeAppMasterSectionModel::Services::production() {
    return {.l10n = &L10n::shared(), .host = [] { return HookInstaller::appHost(); }};
}

ClaudeAppMasterSectionModel::ClaudeAppMasterSectionModel(Services services, QObject* parent)
    : QObject(parent), services(std::move(services)) {
    if (this->services.l10n) connect(this->services.l10n, &L10n::languageChanged, this, &ClaudeAppMasterSectionModel::stateChanged);
    appear();
}

void ClaudeAppMasterSectionModel::appear() {
    const InstallerHost host = services.host();
    bool found = false;
    for (const std::string_view source : ConfigInstaller::claudeAppSources) found = found || ConfigInstaller::cliExists(source, host);
    installed = found;
    following = ConfigInstaller::claudeAppEnabled(host);
    Q_EMIT stateChanged();
}

void ClaudeAppMasterSectionModel::toggle(bool enabled) {
    // With the app absent there is no switch, so nothing may write its keys.
    if (!installed) return;
    ConfigInstaller::setClaudeAppEnabled(enabled, services.host());
    following = enabled;
    Q_EMIT stateChanged();
}

QString ClaudeAppMasterSectionModel::text(const QString& key, const QString&) const {
    return QString::fromStdString(services.l10n ? (*services.l10n)[key.toStdString()] : key.toStdString());
}

} // namespace torvel
