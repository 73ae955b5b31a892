#pragma once

#include "TorvelCore/Support/Bytes.h"

#include <variant>

namespace torvel {

// What one LevelDB record does to its key: a put with the value, or a delete.
struct LevelDBPut {
    Bytes value;
    bool operator==(const LevelDBPut&) const = default;
};

struct LevelDBDelete {
    bool operator==(const LevelDBDelete&) const = default;
};

using LevelDBOp = std::variant<LevelDBPut, LevelDBDelete>;

} // namespace torvel
