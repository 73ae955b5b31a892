#pragma once

#include "TorvelCore/Support/Bytes.h"

#include <cstdint>
#include <optional>

// Chromium's IndexedDB value envelope around a V8-serialised value.
namespace torvel::testing::IndexedDBValueWriter {

inline constexpr std::uint64_t currentBlinkVersion = 21;

// An optional record version varint, 0xFF and the Blink version, from version 21 on the 13-byte
// trailer, then the V8 bytes.
Bytes envelope(const Bytes& v8, std::uint64_t blinkVersion = currentBlinkVersion,
               std::optional<std::uint64_t> recordVersion = 1);
// A value compressed with Snappy as Blink wraps large ones: 0xFF, version 17, 2, then the
// compressed envelope.
Bytes snappyWrapped(const Bytes& envelope, std::optional<std::uint64_t> recordVersion = 1);
// A value moved out to a blob file: 0xFF, version 17, 1 and the blob's reference.
Bytes blobReference(std::optional<std::uint64_t> recordVersion = 1);
// Snappy's own compression of the bytes.
Bytes snappyCompress(const Bytes& bytes);

} // namespace torvel::testing::IndexedDBValueWriter
