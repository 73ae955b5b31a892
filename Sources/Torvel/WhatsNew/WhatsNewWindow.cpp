/*
 * Shows the card for one entry in a reusable window. The entry is stored before the base
 * controller opens anything, because the title and the card's model are built from it. Release
 * notes are read in the background and kept for the next model that is built. The recorder is
 * armed when the window opens and told when the application quits.
 */
#include "Torvel/WhatsNew/WhatsNewWindow.h"

#include "Torvel/SettingsUI/Documents/BundledDocuments.h"
#include "Torvel/SettingsUI/SettingsBackground.h"
#include "Torvel/Shell/AppVersion.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/SettingsUI/ReleaseNotes.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQuickView>

namespace torvel {

WhatsNewWindow::WhatsNewWindow(UsageStatistics* statistics, ReadReleaseNotes readReleaseNotes, QObject* parent)
    : CardWindowController(parent), statistics(statistics), readReleaseNotes(std::move(readReleaseNotes)),
      recorder(statistics) {
    // Windows closed by the quit itself must not count as read.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { recorder.applicationWillQuit(); });
    }
}

WhatsNewWindow& WhatsNewWindow::shared() {
    static auto* window = new WhatsNewWindow(&UsageStatistics::shared(), &BundledDocuments::releaseNotes);
    return *window;
}

void WhatsNewWindow::loadReleaseNotes(std::function<void()> loaded) {
    // The reader is copied so that the background work does not touch this object.
    const ReadReleaseNotes read = readReleaseNotes;
    runInBackground<std::optional<std::string>>(
        this, [read] { return read ? read() : std::nullopt; },
        [this, loaded = std::move(loaded)](std::optional<std::string> text) {
            // Only the section for the running version and build is kept. A failed read clears
            // notes left from an earlier load.
            notes = text ? ReleaseNotes::currentSection(*text, AppVersion::current(), AppVersion::build())
                         : std::nullopt;
            loaded();
        });
}

void WhatsNewWindow::show(const WhatsNewEntry& shown) {
    entry = shown;
    const bool wasOpen = isOpen();
    CardWindowController::show();
    if (window()) window()->setTitle(WhatsNewCardModel::titleFor(shown));
    // Only a change from closed to open arms the recorder. Showing an entry in an open window does
    // not, nor does a show that opened nothing.
    if (!wasOpen && isOpen()) recorder.arm(shown);
}

QString WhatsNewWindow::windowTitle() const { return entry ? WhatsNewCardModel::titleFor(*entry) : QString(); }

QUrl WhatsNewWindow::contentSource() const { return QUrl(QStringLiteral("qrc:/qt/qml/Torvel/WhatsNew/WhatsNewCard.qml")); }

QVariantMap WhatsNewWindow::contentProperties() {
    if (!entry) return {};
    // Becomes null if the window object is destroyed, so a late close request from the card does
    // nothing.
    QPointer<WhatsNewWindow> self(this);
    auto offer = std::make_unique<UsageBridgeOfferModel>(SettingsStore::defaults(), entry->offersUsageBridge,
                                                         rearmUsageWatch, UsageBridgeOfferModel::liveHost());
    // Replaces and destroys any earlier model. The notes are copied in at this moment, so they
    // must be loaded before the card is built to appear on it.
    cardModel = std::make_unique<WhatsNewCardModel>(*entry, notes, statistics, std::move(offer), [self] {
        if (self) self->close();
    });
    // The map carries a plain pointer and cardModel keeps the ownership, so the model has to stay
    // alive while the card uses it.
    return {{QStringLiteral("model"), QVariant::fromValue(static_cast<QObject*>(cardModel.get()))}};
}

} // namespace torvel
