/*
 * Caches whether the "claude" agent is enabled in the given defaults, and signals only when a
 * reread finds a different answer.
 */
#include "Torvel/SettingsUI/Usage/UsageBridgeRowModel.h"

#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"

namespace torvel {

// read() uses the member defaults, so that member must stay declared before enabled.
UsageBridgeRowModel::UsageBridgeRowModel(std::shared_ptr<UserDefaults> defaults, QObject* parent)
    : QObject(parent), defaults(std::move(defaults)), enabled(read()) {}

bool UsageBridgeRowModel::read() const {
    InstallerHost host;
    host.defaults = defaults;
    return ConfigInstaller::isEnabled("claude", host);
}

void UsageBridgeRowModel::reread() {
    const bool now = read();
    if (now == enabled) return;
    enabled = now;
    Q_EMIT claudeCodeEnabledChanged();
}

} // namespace torvel
