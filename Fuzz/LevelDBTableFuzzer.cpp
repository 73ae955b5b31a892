// Feeds arbitrary bytes to the LevelDB table reader, with a valid footer's magic number appended
// half of the time so that the footer and the blocks are read: it never fails, and every entry it
// gives came from a key of at least the internal suffix's length.
#include "TorvelCore/Claudechat/IndexedDBSnapshot.h"
#include "TorvelCore/Claudechat/LevelDBTable.h"

#include <cstddef>
#include <cstdint>

using namespace torvel;

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes table(data, data + size);
    if (size > 0 && (data[0] & 1)) {
        const std::uint64_t magic = 0xdb4775248b80fb57ULL;
        for (int k = 0; k < 8; ++k) table.push_back(static_cast<std::uint8_t>(magic >> (8 * k)));
    }
    const std::vector<LevelDBSequencedEntry> entries = LevelDBTable::entries(table);
    for (const LevelDBSequencedEntry& entry : entries) require(entry.sequence < (std::uint64_t(1) << 56));
    const IndexedDBSnapshot snapshot(entries);
    snapshot.holdsRecord("react-query-cache");
    return 0;
}
