#pragma once

#include "TorvelCore/Support/Bytes.h"

#include <cstddef>
#include <optional>
#include <string>

namespace torvel::FileContents {

inline constexpr std::size_t defaultMaximumSize = 64 * 1024 * 1024;

// The bytes of the regular file at `path` (links followed), or none when it is missing, is no
// regular file, cannot be read, or holds more than `maximumSize` bytes. A FIFO at the path
// never blocks the reader.
std::optional<Bytes> read(const std::string& path, std::size_t maximumSize = defaultMaximumSize);

} // namespace torvel::FileContents
