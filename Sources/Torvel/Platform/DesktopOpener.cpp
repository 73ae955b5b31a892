/*
 * Hands links to the desktop's default handlers and shows files in the file manager. openURL
 * passes on a short list of schemes and silently drops the rest. reveal asks the file manager over
 * the session bus and falls back to opening the containing folder, at once without a bus or later
 * when the call fails.
 */
#include "Torvel/Platform/DesktopOpener.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>

namespace torvel {

namespace {

void openFolderOf(const QString& path) {
    // For "/home/u/a.txt" this opens "/home/u".
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

class LiveDesktopOpener final : public DesktopOpener {
public:
    void openURL(const QUrl& url) override {
        const QString scheme = url.scheme().toLower();
        // Only the web and mail: a "file:" or other link would open or run something local.
        if (scheme != QLatin1String("https") && scheme != QLatin1String("http") && scheme != QLatin1String("mailto")) return;
        QDesktopServices::openUrl(url);
    }

    void reveal(const QString& path) override {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            openFolderOf(path);
            return;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
        // The watcher has no parent, since it must outlive this call; it deletes itself in the
        // handler below.
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 3000));
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [path](QDBusPendingCallWatcher* finished) {
            // An error covers a desktop with no such service, a refusal, and no answer within 3000
            // ms.
            if (QDBusPendingReply<>(*finished).isError()) openFolderOf(path);
            finished->deleteLater();
        });
    }
};

} // namespace

DesktopOpener& DesktopOpener::desktop() {
    static LiveDesktopOpener opener;
    return opener;
}

} // namespace torvel
