#pragma once

#include <optional>
#include <string>
#include <string_view>

// Pi's own store of its sessions: one JSON Lines file per session, "<time>_<id>.jsonl", under its
// agent folder's "sessions", in a folder named after the session's working folder.
namespace torvel::PiSessions {

// A session's card is named as Pi's extension names it: this prefix, then Pi's id.
inline constexpr std::string_view cardIdPrefix = "pi-";

// The folder name Pi gives a working folder's sessions: the path without its leading slash, each
// "/", "\" and ":" turned into "-", between "--" and "--".
std::string sessionFolderName(const std::string& cwd);

// The file of a card's session in the agent folder; none when the card names no Pi session or
// the file is not there. The id is matched against the folder's file names, never joined into a
// path.
std::optional<std::string> sessionFile(const std::string& cardId, const std::optional<std::string>& cwd,
                                       const std::string& agentFolder);

// The model the session file names last, from its end: its latest reply's, or a later switch of
// the session's model.
std::optional<std::string> readModel(const std::string& path);

} // namespace torvel::PiSessions
