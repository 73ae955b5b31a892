#pragma once

#include "TorvelCore/Claudechat/LevelDBSequencedEntry.h"

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// LevelDB's write-ahead log files, read without writing and without checking a checksum: the
// read stops quietly at the first record it does not understand and keeps everything before it.
namespace torvel::LevelDBLog {

// The operations of the log file in file order; none only when the file cannot be read.
std::optional<std::vector<LevelDBSequencedEntry>> readSequenced(const std::string& contentsOf);
// The same without sequence numbers.
std::optional<std::vector<std::pair<Bytes, LevelDBOp>>> read(const std::string& contentsOf);
// The operations of a log's whole contents.
std::vector<LevelDBSequencedEntry> entries(std::span<const std::uint8_t> contents);

} // namespace torvel::LevelDBLog
