/*
 * Finds the app's documents and loads them as text. Candidate lists are first cut down to
 * locations that exist, then handed to the loaders together with `read`, which does the actual
 * file access.
 */
#include "Torvel/SettingsUI/Documents/BundledDocuments.h"

#include "TorvelCore/SettingsUI/ChangelogLoader.h"
#include "TorvelCore/SettingsUI/NoticesLoader.h"
#include "TorvelCore/Text/Text.h"

#include <QFile>

namespace torvel::BundledDocuments {

namespace {

std::vector<std::string> ifPresent(const std::vector<std::string>& locations) {
    std::vector<std::string> present;
    for (const auto& location : locations)
        if (QFile::exists(QString::fromStdString(location))) present.push_back(location);
    // Order is kept, and the result is empty when nothing exists.
    return present;
}

} // namespace

std::vector<std::string> releaseNotesCandidates() { return ifPresent({":/Documents/RELEASE-NOTES.md"}); }
std::vector<std::string> noticesCandidates() { return ifPresent(NoticesLoader::defaultCandidates()); }

std::optional<std::string> read(const std::string& location) {
    QFile file(QString::fromStdString(location));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    // The explicit size keeps any zero byte inside the document from cutting the text short.
    std::string text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (!Text::isValidUTF8(text)) return std::nullopt;
    return text;
}

std::optional<std::string> releaseNotes() { return ChangelogLoader::text(releaseNotesCandidates(), read); }
std::optional<std::string> notices() { return NoticesLoader::text(noticesCandidates(), read); }

} // namespace torvel::BundledDocuments
