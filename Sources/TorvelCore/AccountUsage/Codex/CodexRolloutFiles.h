#pragma once

#include "TorvelCore/AccountUsage/Codex/CodexUsageReader.h"
#include "TorvelCore/Support/Bytes.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The file system behind the Codex usage reader's functions: a home's rollouts and the two ends of
// one rollout. Regular files only, read without blocking.
namespace torvel::CodexRolloutFiles {

// Every "rollout-….jsonl" file below the home's "sessions" folder, with its modification time.
std::vector<CodexUsageReader::Rollout> list(const std::string& home);
// The last `byteCount` bytes, from the first line that starts inside them (the whole file when it
// is not longer); none when it cannot be read.
std::optional<Bytes> tail(const std::string& path, std::size_t byteCount);
// The first line, up to `CodexUsageReader::headBytes`: reading stops at its line feed.
std::optional<Bytes> head(const std::string& path);

} // namespace torvel::CodexRolloutFiles
