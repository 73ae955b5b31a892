#pragma once

#include "TorvelCore/Transcripts/DatedFile.h"
#include "TorvelCore/Gemini/GeminiTranscript.h"
#include "TorvelCore/Support/Time.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace torvel::GeminiSessionStore {

// Gemini keeps a map of project folders in "projects.json" and, under its "tmp" folder, one
// folder per project whose "chats" folder holds one file per chat: JSON Lines
// ("session-*.jsonl") from version 0.72 on, one JSON document ("session-*.json") before.
inline constexpr std::size_t projectsMapMaximumBytes = 4 * 1024 * 1024;
inline constexpr std::size_t chatFileMaximumBytes = 16 * 1024 * 1024;
// A JSON Lines chat grows with the conversation: its first line and its end are read.
inline constexpr std::size_t chatFirstLineMaximumBytes = 64 * 1024;

// The "projects" table of the map file: working folder to project folder name. Empty when the
// file cannot be read or parsed, or the table holds anything but texts.
std::map<std::string, std::string> readGeminiProjectsMap(const std::string& path);

// The name of the project folder under `tmpBase` that belongs to a working folder: the map's
// name when that folder exists, else the first folder whose ".project_root" names the working
// folder. Only plain names that stay inside `tmpBase` are answered.
std::optional<std::string> findGeminiProjectDirectory(const std::string& forCwd, const std::string& tmpBase,
                                                      const std::map<std::string, std::string>& projects);

// Whether a file name is one of a chat, of either form ("session-*.json", "session-*.jsonl").
bool isChatFileName(std::string_view name);

// The newest chat file of a chats folder, of either form, that may belong to the process.
std::optional<DatedFile> findMostRecentGeminiSession(const std::string& folder, std::optional<TimePoint> after);

// The session id (the file name without its extension when the file names none), the model of
// the latest reply and the last messages of one chat file, read by its form.
GeminiTranscript readRecentFromGeminiTranscript(const std::string& path);

} // namespace torvel::GeminiSessionStore
