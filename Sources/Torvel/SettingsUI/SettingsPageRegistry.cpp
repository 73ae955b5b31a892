/*
 * Maps each settings page to the QML file that shows it, as a URL inside the app's resources.
 */
#include "Torvel/SettingsUI/SettingsPageRegistry.h"

namespace torvel::SettingsPageRegistry {

namespace {

// The file may carry a subfolder: Mascots/MascotsPage.qml ends up under SettingsUI/Mascots.
QUrl settingsView(const char* file) { return QUrl(QStringLiteral("qrc:/qt/qml/Torvel/SettingsUI/") + QLatin1String(file)); }

} // namespace

QUrl source(SettingsPage page) {
    switch (page) {
    case SettingsPage::agents: return settingsView("AgentsPage.qml");
    case SettingsPage::advanced: return settingsView("AdvancedPage.qml");
    case SettingsPage::about: return settingsView("AboutPage.qml");
    case SettingsPage::sound: return settingsView("SoundSettingsPage.qml");
    case SettingsPage::general: return settingsView("GeneralPage.qml");
    case SettingsPage::appearance: return settingsView("IslandPanelPage.qml");
    case SettingsPage::cards: return settingsView("CardsPage.qml");
    case SettingsPage::notifications: return settingsView("NotificationsPage.qml");
    case SettingsPage::mascots: return settingsView("Mascots/MascotsPage.qml");
    case SettingsPage::usage: return settingsView("UsageSettingsPage.qml");
    }
    // Reached by a value that has no case above. With no default label, a compiler can warn when a
    // new page lacks its case.
    return settingsView("EmptySettingsPage.qml");
}

} // namespace torvel::SettingsPageRegistry
