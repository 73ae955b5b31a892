// Feeds arbitrary bytes to the reader of the sessions file's records. Any crash, exception or
// sanitizer report is a finding; a record that reads writes back as one that reads, and from
// then on writes the same.
#include "Torvel/Persistence/PersistedSession.h"
#include "TorvelCore/Support/JSON.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using namespace torvel;

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

void checkRecord(const JSON& element) {
    const std::optional<PersistedSession> record = PersistedSession::fromJSON(element);
    if (!record) return;
    const JSON written = record->toJSON();
    const std::optional<PersistedSession> again = PersistedSession::fromJSON(written);
    require(again.has_value());
    require(again->toJSON() == written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<JSON> document =
        JSONReading::parseLenient(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!document) return 0;
    if (document->is_array()) {
        for (const JSON& element : *document) checkRecord(element);
    } else {
        checkRecord(*document);
    }
    return 0;
}
