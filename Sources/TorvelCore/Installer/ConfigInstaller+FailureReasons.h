#pragma once

#include <optional>
#include <string>

// What stood in the way when the installer left an agent's file as it was, said as the end of
// its log line after the file's path ("could not be read: not JSON (line 3); left as it was").
namespace torvel::ConfigInstaller {

// How the installer reads a file: JSON with comments, strict JSON, YAML, or text it edits by line.
enum class FileSyntax { json, strictJSON, yaml, lines };

// Why the file could not be read as `syntax`; none when it reads (or is not there).
std::optional<std::string> readProblem(const std::string& path, FileSyntax syntax);
// The read problem, else "could not be written" where the file or its folder refuses writes,
// else the one cause left: hooks in a form the installer does not edit.
std::string installFailureReason(const std::string& path, FileSyntax syntax);

} // namespace torvel::ConfigInstaller
