#pragma once

#include "Torvel/AppIntents/ShortcutRunCenter.h"
#include "Torvel/Platform/AccessibilityAnnouncer.h"
#include "Torvel/Platform/DesktopOpener.h"
#include "Torvel/SettingsUI/Pages/PageSettingsBinding.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

class AppState;
class L10n;

// The Notifications page's needs-you command section: the switch, the command picked from the
// user's commands folder, its Test and how the last run went. It edits "runShortcutOnNeedsYou",
// "runShortcutIdentifier" and "runShortcutName"; running and listing are the run center's.
class ShortcutRunSectionModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(torvel::UserSettings* settings READ settings WRITE setSettings NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    Q_PROPERTY(bool emptyLibrary READ emptyLibrary NOTIFY changed)
    Q_PROPERTY(QVariantList pickerItems READ pickerItems NOTIFY changed)
    Q_PROPERTY(int pickerIndex READ pickerIndex NOTIFY changed)
    Q_PROPERTY(bool testEnabled READ testEnabled NOTIFY changed)
    Q_PROPERTY(QString testAccessibleName READ testAccessibleName NOTIFY changed)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY changed)
    Q_PROPERTY(bool showsInFolder READ showsInFolder NOTIFY changed)

public:
    struct Services {
        ShortcutRunCenter* center = &ShortcutRunCenter::shared();
        // The store the Test runs on; none leaves Test doing nothing.
        std::function<AppState*()> store;
        std::function<DesktopOpener&()> opener = &DesktopOpener::desktop;
        std::function<AccessibilityAnnouncer&()> announcer = &AccessibilityAnnouncer::shared;
        std::string folder;
        // "14:05": the time of day in the locale's short form.
        std::function<QString(const QDateTime&)> timeOfDay;

        static Services production();
    };

    ShortcutRunSectionModel(L10n* l10n, Services services, QObject* parent = nullptr);

    UserSettings* settings() const { return binding.settings(); }
    void setSettings(UserSettings* settings) { binding.setSettings(settings); }

    bool enabled() const;
    // The folder was listed and holds no command: "Open Folder" stands in for the picker.
    bool emptyLibrary() const;
    // {tag, label}: a leading "Choose…" or "(not found)" item when one is due, then each command.
    QVariantList pickerItems() const;
    int pickerIndex() const;
    bool testEnabled() const;
    QString testAccessibleName() const;
    // Empty when there is nothing to say.
    QString statusLine() const;
    bool showsInFolder() const;

    // Each time the section comes into view, and each time the app becomes active while it is.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void choose(const QString& tag);
    Q_INVOKABLE void test();
    // Makes the commands folder (0700) when it is missing, then opens it.
    Q_INVOKABLE void openFolder();
    // Shows the chosen command selected in the file manager.
    Q_INVOKABLE void showInFolder();
    Q_INVOKABLE QString text(const QString& key, const QString& language = QString()) const;

    // A new listing keeps the stored name in step with the file it names.
    void syncName();
    // A test's outcome, spoken at once; automatic runs are never announced.
    void announceTestResult();

Q_SIGNALS:
    void changed();

private:
    std::string identifier() const;
    std::string name() const;
    std::optional<std::string> outcomeText(bool forSpeech) const;

    PageSettingsBinding binding;
    Services outside;
};

} // namespace torvel
