/*
 * Takes the first candidate that decodes as an image, so a file that exists but cannot be read as
 * one is passed over as well.
 */
#include "Torvel/SettingsUI/Pages/AppLogo.h"

#include <QImageReader>

namespace torvel::AppLogo {

std::optional<QUrl> resolveIcon(const std::vector<QString>& candidates) {
    for (const QString& candidate : candidates) {
        QImageReader reader(candidate);
        if (reader.read().isNull()) continue;
        // A view needs the URL form of a resource path: ":/icons/torvel.png" becomes
        // "qrc:/icons/torvel.png".
        if (candidate.startsWith(QLatin1Char(':'))) return QUrl(QStringLiteral("qrc") + candidate);
        return QUrl::fromLocalFile(candidate);
    }
    return std::nullopt;
}

const std::optional<QUrl>& resolvedIcon() {
    static const std::optional<QUrl> icon = resolveIcon({QStringLiteral(":/icons/torvel.png")});
    return icon;
}

} // namespace torvel::AppLogo
