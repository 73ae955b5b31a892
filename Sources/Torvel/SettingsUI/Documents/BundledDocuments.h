#pragma once

#include <optional>
#include <string>
#include <vector>

// Where the app's own documents are compiled in, as `ChangelogLoader` and `NoticesLoader` read them.
namespace torvel::BundledDocuments {

// The release notes' location, or none when this build lacks them.
std::vector<std::string> releaseNotesCandidates();
// The open-source notices' location, or none when this build lacks them.
std::vector<std::string> noticesCandidates();

// A compiled-in document (or a file) as UTF-8 text; none when it is missing, unreadable or not UTF-8.
std::optional<std::string> read(const std::string& location);

// The release notes as the About page and the What's New window read them.
std::optional<std::string> releaseNotes();
std::optional<std::string> notices();

} // namespace torvel::BundledDocuments
