#include "Torvel/SettingsUI/SettingsPageRegistry.h"

namespace torvel::SettingsPageRegistry {

namespace {

QUrl settingsView(const char* file) { return QUrl(QStringLiteral("qrc:/qt/qml/Torvel/SettingsUI/") + QLatin1String(file)); }

} // namespace

QUrl source(SettingsPage page) {
    switch (page) {
    case SettingsPage::agents: return settingsView("Pages/AgentsPage.qml");
    case SettingsPage::advanced: return settingsView("Pages/AdvancedPage.qml");
    case SettingsPage::about: return settingsView("Pages/AboutPage.qml");
    case SettingsPage::sound: return settingsView("Pages/SoundSettingsPage.qml");
    case SettingsPage::general: return settingsView("Pages/GeneralPage.qml");
    case SettingsPage::mascots: return settingsView("Mascots/MascotsPage.qml");
    // Pages whose content is built with their own subsystems: a header over an empty form until then.
    case SettingsPage::appearance:
    case SettingsPage::cards:
    case SettingsPage::notifications:
    case SettingsPage::usage: return settingsView("EmptySettingsPage.qml");
    }
    return settingsView("EmptySettingsPage.qml");
}

} // namespace torvel::SettingsPageRegistry
