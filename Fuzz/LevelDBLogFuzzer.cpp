// Feeds arbitrary bytes to the LevelDB log reader: it never fails, and a log cut anywhere reads
// as a prefix of what the whole log reads.
#include "TorvelCore/Claudechat/IndexedDBSnapshot.h"
#include "TorvelCore/Claudechat/LevelDBLog.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace torvel;

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> log(data, size);
    const std::vector<LevelDBSequencedEntry> whole = LevelDBLog::entries(log);
    const std::vector<LevelDBSequencedEntry> cut = LevelDBLog::entries(log.first(size / 2));
    require(cut.size() <= whole.size() && std::equal(cut.begin(), cut.end(), whole.begin()));
    const IndexedDBSnapshot snapshot(whole);
    require(snapshot.live.size() <= whole.size());
    snapshot.records(1, 1);
    snapshot.databaseId("claude-conversation-store");
    return 0;
}
