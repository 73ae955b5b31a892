#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// A session a program drives without a person at a terminal: a Claude Code session started
// through an SDK entry point, or a `codex exec` run.
namespace torvel::HeadlessRun {

// Where Claude Code names its entry point: in its environment and in its transcript lines.
inline constexpr std::string_view environmentKey = "CLAUDE_CODE_ENTRYPOINT";
inline constexpr std::string_view transcriptKey = "entrypoint";

inline constexpr std::array<std::string_view, 3> headlessEntrypoints{"sdk-cli", "sdk-ts", "sdk-py"};
inline constexpr std::array<std::string_view, 1> headlessCodexOriginators{"codex_exec"};

bool isHeadlessEntrypoint(std::optional<std::string_view> entrypoint);
bool isHeadlessCodexOriginator(std::optional<std::string_view> codexOriginator);

// An entry point counts for any source, a Codex originator only on a Codex session.
bool isHeadless(const SessionSnapshot& session);

// The first non-blank "entrypoint" text of the transcript's JSON lines, trimmed; lines that do
// not parse are skipped.
std::optional<std::string> entrypoint(std::string_view inTranscriptText);

} // namespace torvel::HeadlessRun
