#pragma once

#include "TorvelCore/Support/Bytes.h"

#include <cstddef>
#include <cstdint>

// Bytes from the kernel's random source (getrandom(2)), for handshake keys, frame masks and
// stored secrets. There is no fallback to a guessable generator: when the kernel refuses, the
// process stops rather than hand out a key someone could predict.
namespace torvel::SecureRandom {

void fill(std::uint8_t* data, std::size_t count);
Bytes bytes(std::size_t count);
std::uint64_t next64();

} // namespace torvel::SecureRandom
