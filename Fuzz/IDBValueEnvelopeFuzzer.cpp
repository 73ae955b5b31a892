// Feeds arbitrary bytes to the IndexedDB value envelope and the V8 value reader, as a stored
// value and wrapped in a Snappy layer: neither fails loudly, a value that decodes equals itself,
// and a decoded value's walk stays within the node budget of its bytes.
#include "TorvelCore/Claudechat/IDBValueEnvelope.h"
#include "TorvelCore/Claudechat/V8Deserializer.h"
#include "TorvelCore/Support/Bytes.h"

#include <snappy.h>

#include <cstddef>
#include <cstdint>
#include <string>

using namespace torvel;

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

// Counts the nodes a value expands to, giving up past `limit`.
std::uint64_t nodes(const V8Value& value, std::uint64_t limit) {
    std::uint64_t count = 1;
    if (const V8Value::Entries* entries = value.objectEntries()) {
        for (const V8Value::Entry& entry : *entries) {
            if (count > limit) break;
            count += 1 + nodes(entry.value, limit - count);
        }
    } else if (const V8Value::Elements* elements = value.arrayElements()) {
        for (const V8Value& element : *elements) {
            if (count > limit) break;
            count += nodes(element, limit - count);
        }
    }
    return count;
}

void check(const std::optional<V8Value>& value, std::size_t payload) {
    if (!value) return;
    require(*value == *value);
    const std::uint64_t budget = V8Deserializer::nodeBudget(payload);
    require(nodes(*value, 2 * budget) <= 2 * budget);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    check(IDBValueEnvelope::decode(bytes, 0), size);
    check(V8Deserializer::deserialize(bytes), size);
    std::string compressed;
    snappy::Compress(reinterpret_cast<const char*>(data), size, &compressed);
    Bytes wrapped{0xFF, 0x11, 0x02};
    wrapped.insert(wrapped.end(), compressed.begin(), compressed.end());
    check(IDBValueEnvelope::decode(wrapped, 0), size);
    return 0;
}
