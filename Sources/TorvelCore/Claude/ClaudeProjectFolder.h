#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The folder under Claude Code's "<config>/projects" that holds a working folder's transcripts.
// Claude Code names it from the path's UTF-16 code units: each one that is not an ASCII letter or
// digit becomes "-" (a scalar above U+FFFF is two units, so two dashes), and a name longer than 200
// keeps its first 200, then "-" and the path's 32-bit string hash, its magnitude in base 36. Older
// releases turned only a space, "/" and each scalar from U+0080 into "-": their folders are still
// on disk, and files the app stored name them, so readers look under both. Qoder, CodeBuddy and
// Factory's droid name their folders the same way.
namespace torvel::ClaudeProjectFolder {

inline constexpr std::size_t longestName = 200;

// The name Claude Code gives the folder today.
std::string claudeProjectDirEncoded(std::string_view workingFolder);
// The name older Claude Code releases gave it. Never "." or "..": a relative folder that would
// give one gets dashes instead.
std::string olderName(std::string_view workingFolder);
// The names to look under, the current first, the older one only where it differs. Each is a safe
// path component, so an empty working folder gives none.
std::vector<std::string> names(std::string_view workingFolder);
// The same names without their leading "-", as CodeBuddy keeps its folders.
std::vector<std::string> namesWithoutLeadingDash(std::string_view workingFolder);

// `<configDir>/projects/<name>/<sessionId>.jsonl` for each name, in order: where Claude Code keeps
// the session's transcript. None for a session id that could climb out of its folder.
std::vector<std::string> transcriptPaths(std::string_view configDir, std::string_view sessionId,
                                         std::string_view workingFolder);
// Whether the file at `path` is named as session `sessionId`'s transcript.
bool isTranscriptOf(std::string_view path, std::string_view sessionId);

} // namespace torvel::ClaudeProjectFolder
