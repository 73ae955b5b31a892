#pragma once

#include "TorvelCore/Installer/InstallerHost.h"

#include <string>
#include <string_view>
#include <vector>

// The files and folders the installer created in the agents' folders, recorded in the app folder
// (never marked in the agents' own files). Taking the entries back takes back such a file once it
// holds no more than the installer started it with, and such a folder once it is empty; what the
// user had before is never recorded, so it always stays.
namespace torvel::ConfigInstaller {

inline constexpr std::string_view createdPathsFileName = "created-paths.json";

std::vector<std::string> recordedCreatedPaths(const InstallerHost& host);
// Remembers a file the installer has just created.
void recordCreatedFile(const std::string& path, const InstallerHost& host);
// Creates the missing levels of `folder`, remembering each level made; errors are ignored.
void createDirectoriesRecorded(const std::string& folder, const InstallerHost& host);
// The installer created the file at `path`, and `text` (what it would hold now) is the JSON of
// `startDocument` and nothing more.
bool holdsOnlyWhatTheInstallerStarted(const std::string& path, std::string_view text, std::string_view startDocument,
                                      const InstallerHost& host);
// Deletes a file the installer created and forgets it. True when nothing is left at the path.
bool removeCreatedFile(const std::string& path, const InstallerHost& host);
// Deletes every folder the installer created that is empty now, deepest first, and forgets those
// and every recorded path that is gone.
void removeEmptyCreatedFolders(const InstallerHost& host);

} // namespace torvel::ConfigInstaller
