/*
 * Collects a folder's files by extension, trying the folder itself first and "Resources/" second.
 * The second place is read only when the first gives nothing, so one match in the first hides all
 * those in the second.
 */
#include "Torvel/Shell/TorvelResourceURLs.h"

namespace torvel {

namespace {

QStringList filesIn(const QDir& bundle, const QString& folder, const QString& extension) {
    QDir place(bundle.filePath(folder));
    if (!place.exists()) return {};
    QStringList paths;
    const QStringList names =
        place.entryList(QStringList{QStringLiteral("*.") + extension}, QDir::Files | QDir::Readable | QDir::CaseSensitive, QDir::Name);
    for (const QString& name : names) paths.append(place.filePath(name));
    return paths;
}

} // namespace

QStringList torvelResourceURLs(const QDir& bundle, const QString& extension, const QString& folder) {
    QStringList found = filesIn(bundle, folder, extension);
    if (!found.isEmpty()) return found;
    return filesIn(bundle, QStringLiteral("Resources/") + folder, extension);
}

} // namespace torvel
