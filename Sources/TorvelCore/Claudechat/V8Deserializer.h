#pragma once

#include "TorvelCore/Claudechat/V8Value.h"

#include <cstdint>
#include <optional>
#include <span>

// Reads one value in V8's value serialisation format (optionally after V8's version header):
// primitives, strings, dates, number objects, objects, maps, sets, dense and sparse arrays and
// back references. Anything else, and any defect, gives nothing for the whole value.
namespace torvel::V8Deserializer {

// A value expands to at most this many nodes, counting a back reference at the full size of what
// it refers to and a sparse array's preallocated elements: a few bytes of references to
// references never make a value whose walk takes longer than its bytes allow.
std::uint64_t nodeBudget(std::size_t payloadBytes);

std::optional<V8Value> deserialize(std::span<const std::uint8_t> bytes);

} // namespace torvel::V8Deserializer
