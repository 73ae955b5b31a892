#pragma once

#include <optional>
#include <string>
#include <string_view>

// Starting the app at login through an XDG autostart entry of its own,
// `<config home>/autostart/torvel.desktop`.
namespace torvel::LaunchAtLogin {

// The entry's path under a config home (`XDGBaseDirectory::configHome`).
std::string entryPath(std::string_view configHome);

// True when the entry exists, was written by this app and is not hidden (Hidden=true turns an
// autostart entry off).
bool isEnabled(const std::string& entryPath);

// Writes the entry atomically, starting `executablePath`; false when it could not be written.
bool enable(const std::string& entryPath, const std::string& executablePath);

// Removes the entry when it is ours; an entry of someone else's making is left alone. False when
// an entry of ours is still there afterwards.
bool disable(const std::string& entryPath);

// The entry's text for an executable, its path quoted as desktop entries ask.
std::string entryText(const std::string& executablePath);

// The absolute path of the running executable, from /proc/self/exe.
std::optional<std::string> runningExecutablePath();

} // namespace torvel::LaunchAtLogin
