#pragma once

#include "TorvelCore/Claudechat/V8Value.h"

#include <cstdint>
#include <optional>
#include <span>

// Chromium's IndexedDB value envelope: an optional record version, Blink's version header, an
// optional Snappy layer and trailer, around a V8-serialised value.
namespace torvel::IDBValueEnvelope {

// Snappy layers nest at most this deep.
inline constexpr int maximumDepth = 7;

std::optional<V8Value> decodeWrappedValue(std::span<const std::uint8_t> bytes);
// `depth` counts the Snappy layers already taken off; callers pass 0.
std::optional<V8Value> decode(std::span<const std::uint8_t> bytes, int depth);
// Whether the bytes begin as an envelope does, up to the V8 payload or the Snappy layer: a file
// that does not is no stored value (an attachment, say) and need not be read further.
bool beginsWithHeader(std::span<const std::uint8_t> bytes);

} // namespace torvel::IDBValueEnvelope
