#pragma once

#include "TorvelCore/Claudechat/LevelDBOp.h"
#include "TorvelCore/Support/Bytes.h"

#include <cstdint>

namespace torvel {

// One operation read from a LevelDB log or table file: the user key (without a table's 8-byte
// internal suffix), its sequence number and what it does.
struct LevelDBSequencedEntry {
    Bytes key;
    std::uint64_t sequence = 0;
    LevelDBOp op;

    const LevelDBPut* put() const { return std::get_if<LevelDBPut>(&op); }

    bool operator==(const LevelDBSequencedEntry&) const = default;
};

} // namespace torvel
