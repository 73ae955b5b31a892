#pragma once

#include "TorvelCore/Support/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace torvel {

// Reads ranges of another program's file that must be a regular file (links followed): opened
// without blocking, so a FIFO or device at the path never stalls the reader, and refused when it
// is anything else. Closed with the value.
class RegularFileReader {
public:
    explicit RegularFileReader(const std::string& path);
    ~RegularFileReader();
    RegularFileReader(const RegularFileReader&) = delete;
    RegularFileReader& operator=(const RegularFileReader&) = delete;

    explicit operator bool() const { return descriptor >= 0; }
    // The length when it was opened.
    std::uint64_t size() const { return length; }
    // Up to `count` bytes from `offset`; fewer when the file shrank since. None on a read error.
    std::optional<Bytes> read(std::uint64_t offset, std::size_t count) const;

private:
    int descriptor = -1;
    std::uint64_t length = 0;
};

} // namespace torvel
