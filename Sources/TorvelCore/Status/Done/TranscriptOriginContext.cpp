/*
 * Writes the context as a JSON object and reads it back through the same key constants. Reading
 * fills a local context and asks the reader once at the end whether all went well, so a partly
 * read context is not returned.
 */
#include "TorvelCore/Status/Done/TranscriptOriginContext.h"

#include "TorvelCore/Support/StoredRecordReader.h"

namespace torvel {

namespace {
constexpr std::string_view epochKey = "epoch";
constexpr std::string_view baseOffsetKey = "baseOffset";
} // namespace

JSON TranscriptOriginContext::toJSON() const {
    JSON json = JSON::object();
    json[epochKey] = epoch;
    json[baseOffsetKey] = baseOffset;
    return json;
}

std::optional<TranscriptOriginContext> TranscriptOriginContext::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    TranscriptOriginContext context;
    context.epoch = reader.requiredString(epochKey);
    context.baseOffset = reader.requiredUnsigned(baseOffsetKey);
    if (!reader.ok()) return std::nullopt;
    return context;
}

} // namespace torvel
