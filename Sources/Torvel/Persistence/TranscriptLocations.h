#pragma once

#include <optional>
#include <string>

// Where the agents that keep one JSONL transcript per session under a folder named after the
// working folder keep it, under the home folder `home`. Qoder, CodeBuddy and Factory name that
// folder as Claude Code does, so each name Claude Code has given it is looked under, the current
// first. A session id or folder name that could climb out of the agent's folder gives no path.
namespace torvel::TranscriptLocations {

// {home}/.qoder/projects/{encoded cwd}/{id}.jsonl, else the same in its "transcript" folder: the
// first that exists.
std::optional<std::string> qoderTranscriptPath(const std::string& sessionId, const std::optional<std::string>& cwd,
                                               const std::string& home);
// {home}/.codebuddy/projects/{encoded cwd without its leading "-"}/{id}.jsonl, when it exists.
std::optional<std::string> codeBuddyTranscriptPath(const std::string& sessionId, const std::optional<std::string>& cwd,
                                                   const std::string& home);
// {home}/.factory/sessions/{encoded cwd}/{id}.jsonl: the first that exists, else the one under the
// current name, which a reader then finds missing.
std::optional<std::string> factoryTranscriptPath(const std::string& sessionId, const std::optional<std::string>& cwd,
                                                 const std::string& home);

} // namespace torvel::TranscriptLocations
