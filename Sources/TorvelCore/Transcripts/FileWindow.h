#pragma once

#include "TorvelCore/Support/Bytes.h"

#include <cstddef>
#include <optional>
#include <string>

namespace torvel::FileWindow {

// A window of the regular file at `path` (links followed): its first or its last `maxBytes` bytes,
// or the whole file when it is smaller. None when the file is missing, is no regular file or
// cannot be read; a FIFO at the path never blocks the reader. Where the window cuts the file, it
// leaves out the bytes of a UTF-8 character that the cut splits, so a window of UTF-8 text is
// UTF-8 text.
std::optional<Bytes> head(const std::string& path, std::size_t maxBytes);
std::optional<Bytes> tail(const std::string& path, std::size_t maxBytes);

} // namespace torvel::FileWindow
