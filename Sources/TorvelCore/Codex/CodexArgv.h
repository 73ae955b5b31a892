#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// Reads a process's argument vector (program first, as the process table reports it) as a run of
// the Codex command-line tool. Pure: the caller reads the vector.
namespace CodexArgv {

// The element that runs Codex: the program itself, its script, or its package under an
// interpreter or launcher. None when the vector runs no Codex.
std::optional<std::size_t> programIndex(const std::vector<std::string>& arguments);

// The first non-option element after the program; options that take a value skip it too.
std::optional<std::string> subcommand(const std::vector<std::string>& arguments);

// A `codex exec` run: the subcommand is "exec" or its short form "e".
bool isExec(const std::vector<std::string>& arguments);

// Some element runs Codex.
bool isCodexProcess(const std::vector<std::string>& arguments);

// A Codex run that hosts a session of its own: any Codex run but an exec run.
bool isCodexHost(const std::vector<std::string>& arguments);

// An "app-server" run started as the managed daemon.
bool isManagedDaemon(const std::vector<std::string>& arguments);

// The thread a "resume" run reopens: the element after the subcommand, when it is a UUID (as
// written). "--last" or a missing id give none.
std::optional<std::string> resumedThreadId(const std::vector<std::string>& arguments);

} // namespace CodexArgv

} // namespace torvel
