#pragma once

#include "TorvelCore/Transcripts/DatedFile.h"
#include "TorvelCore/Transcripts/RecentTranscript.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>
#include <string_view>

namespace torvel::CursorAgentTranscripts {

// The folder under ".cursor/projects" of a working folder: Cursor names it by Claude Code's older
// rule, never the one Claude Code took up since, without the leading "-". None when that is no
// safe path component.
std::optional<std::string> projectFolderName(std::string_view cwd);

// Cursor's agent keeps one folder per conversation under a project's "agent-transcripts" folder.
// The newest ".jsonl" transcript of all conversation folders that may belong to the process; of
// two equally new ones the first in folder-name order.
std::optional<DatedFile> findMostRecentCursorTranscript(const std::string& folder, std::optional<TimePoint> after);

// The last messages of a Cursor agent transcript ("role" and "message"."content" lines in its
// last 256 KiB). Cursor's transcripts name no model, so the model is always absent.
RecentTranscript readRecentFromCursorTranscript(const std::string& path);

} // namespace torvel::CursorAgentTranscripts
