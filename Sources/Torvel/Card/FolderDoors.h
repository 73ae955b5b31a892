#pragma once

#include "Torvel/Card/FolderOpener.h"
#include "Torvel/L10n/TextLookup.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The card's doors to its session's folder: the terminal door in the rail and the Cowork link row.
namespace torvel::FolderDoors {

// A folder named by a payload or a desktop app's files is opened only when, followed through its
// links at the moment of the click, it is a directory, and then as a directory URL; a program, a
// script or a launcher entry named as a card's folder is never started. True when it was opened.
bool open(std::string_view path, FolderOpener& opener = FolderOpener::desktop());

// The folder the rail's terminal door opens: a local terminal session's working folder; none for a
// Cowork task, a remote session or a session without a folder, whose seat stays empty.
std::optional<std::string> terminalDoorFolder(const SessionSnapshot& session);
// "Open /path", the terminal door's tooltip and spoken label.
std::string terminalDoorText(std::string_view cwd, const TextLookup& string = sharedTextLookup());

// The first folder that is not blank, as stored.
std::optional<std::string> coworkDestination(const std::vector<std::string>& folders);
// "Open <first>", then every further folder on a line of its own; empty without a folder.
std::string coworkTooltip(const std::vector<std::string>& folders, const TextLookup& string = sharedTextLookup());
// "Open folder <last component of the destination>".
std::string coworkSpokenLabel(std::string_view destination, const TextLookup& string = sharedTextLookup());

} // namespace torvel::FolderDoors
