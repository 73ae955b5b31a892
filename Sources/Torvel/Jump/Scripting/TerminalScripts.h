#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The scripts that find and raise a scripted terminal's tab or an app's window by its title. Every
// value placed in a string literal is escaped; a miss raises -1728 (Terminal) or ends quietly.
namespace torvel::TerminalScripts {

// Backslashes doubled first, then double quotes escaped.
std::string appleScriptEscaped(std::string_view value);
// Drops a final "/" while the text is longer than one character.
std::string stripTrailingSlashes(std::string text);
// The last path component of a folder, escaped; empty without a folder.
std::string folderNameEscaped(const std::optional<std::string>& cwd);

// The tmux formats that name the pane's window in Ghostty's titles, in the order tried.
inline constexpr std::array<std::string_view, 2> ghosttyTmuxTitleFormats{"#{session_name}:#{window_index}:#{window_name}",
                                                                         "#{session_name}"};

// Terminal: the tab by tty, then by name, then by custom title holding the folder; then System
// Events brings the process forward and un-minimises its windows.
std::string terminalAppScript(const std::string& ttyEscaped, const std::string& dirEscaped);
std::string iTermSessionScript(const std::string& sessionId);
// A tty without "/dev/" gets it; without a tty the folder name is matched.
std::string iTermTtyOrCwdScript(const std::optional<std::string>& tty, const std::optional<std::string>& cwd);

struct GhosttyTarget {
    std::string tmuxKey;       // "session:index:name", or empty
    std::string tmuxSession;   // or empty
    std::optional<std::string> tty;
    std::string firstFolder;   // trimmed, trailing slashes removed
    std::string secondFolder;  // the first with symbolic links resolved
    std::string folderName;
    std::string tildeFolder;   // "~" form when under the home folder, else empty
    std::optional<std::string> sessionId;
    std::string source;
};
// The folders of a Ghostty target from the card's folder and the home folder.
GhosttyTarget ghosttyFolders(const std::string& cwd, const std::string& home);
std::string ghosttyScript(const GhosttyTarget& target);

// An IDE's or agent app's window whose title holds the folder name (the shortest such title).
std::string ideWindowScript(const std::string& processName, const std::string& dirEscaped);
// Another terminal's first window whose title holds the folder name.
std::string terminalWindowScript(const std::string& processName, const std::string& dirEscaped);

} // namespace torvel::TerminalScripts
