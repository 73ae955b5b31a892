#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QWindow>

#include "TorvelCore/WhatsNew/WhatsNewEntry.h"

#include <functional>
#include <optional>
#include <string>

namespace torvel {

class L10n;
struct SettingsWindowController;

// The About page: what the app is, its update controls through the settings window's hooks, the
// release notes of the running build, the help links this build has, and quitting.
class AboutPageModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString versionLine READ versionLine CONSTANT)
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates CONSTANT)
    Q_PROPERTY(bool updaterPresent READ updaterPresent CONSTANT)
    Q_PROPERTY(bool autoCheck READ autoCheck WRITE setAutoCheck NOTIFY autoCheckChanged)
    Q_PROPERTY(QString updatesFootnote READ updatesFootnote CONSTANT)
    // "What's new in 0.1" for the running version's entry; empty, and no row, without one.
    Q_PROPERTY(QString whatsNewTitle READ whatsNewTitle CONSTANT)
    // "loading", "present" or "none".
    Q_PROPERTY(QString releaseNotesState READ releaseNotesState NOTIFY releaseNotesChanged)
    Q_PROPERTY(QString releaseNotes READ releaseNotes NOTIFY releaseNotesChanged)
    // The acknowledgements: the open-source notices, read when asked for; empty when none are shipped.
    Q_PROPERTY(QString notices READ notices CONSTANT)
    // The app's icon, empty when this build has none and the view draws its placeholder.
    Q_PROPERTY(QUrl logo READ logo CONSTANT)
    // {title, trailing, url} per help row whose link this build can form.
    Q_PROPERTY(QVariantList helpRows READ helpRows CONSTANT)

public:
    struct Services {
        L10n* l10n = nullptr;
        const SettingsWindowController* window = nullptr;
        // The release notes file's text; none when it is missing, unreadable or empty. Off the main thread.
        std::function<std::optional<std::string>()> readReleaseNotes;
        std::function<std::optional<std::string>()> readNotices;
        std::function<void(const QString& url)> openURL;
        std::function<void()> quit;
        // The What's New entry of the running version's family, and what opening it does.
        std::optional<WhatsNewEntry> whatsNew;
        std::function<void(const WhatsNewEntry& entry)> openWhatsNew;
        // Asks where the diagnostics archive goes, over the page's window, and returns at once.
        std::function<void(QWindow* over)> exportDiagnostics;
    };

    explicit AboutPageModel(Services services, QObject* parent = nullptr);

    QString versionLine() const;
    QUrl logo() const;
    bool updaterPresent() const;
    bool canCheckForUpdates() const;
    bool autoCheck() const { return autoChecks; }
    // Shows what the updater holds after the change, not what was clicked.
    void setAutoCheck(bool on);
    QString updatesFootnote() const;
    QString whatsNewTitle() const;
    QString releaseNotesState() const;
    QString releaseNotes() const { return notes; }
    QString notices() const;
    QVariantList helpRows() const;

    // The page came on screen: load the running build's notes.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void checkForUpdates();
    Q_INVOKABLE void openWhatsNew();
    Q_INVOKABLE void open(const QString& url);
    Q_INVOKABLE void quit();
    Q_INVOKABLE void exportDiagnostics(QWindow* over = nullptr);
    // `language` is the view's language: passing it makes a bound label redraw when it changes.
    Q_INVOKABLE QString text(const QString& key, const QString& language = QString()) const;

Q_SIGNALS:
    void autoCheckChanged();
    void releaseNotesChanged();

private:
    std::string localized(std::string_view key) const;

    Services services;
    bool autoChecks = false;
    bool releaseNotesRead = false;
    QString notes;
};

} // namespace torvel
