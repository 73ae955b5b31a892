#pragma once

#include "TorvelCore/Support/Bytes.h"

#include <cstdint>
#include <optional>
#include <span>

// Snappy's raw block format (a length preamble, then literal and copy elements); the framing
// format is not read.
namespace torvel::Snappy {

// The decompressed bytes, or none when the block is not well formed: the whole output or nothing.
std::optional<Bytes> decompress(std::span<const std::uint8_t> compressed);

} // namespace torvel::Snappy
