/*
 * Stores a window as a JSON object and rebuilds it, leaving each record to DoneOriginRecord.
 * Reading is all or nothing: a single bad record marks the shared reader as failed, and the final
 * check then rejects the whole window.
 */
#include "TorvelCore/Status/Done/TranscriptOriginWindow.h"

#include "TorvelCore/Support/StoredRecordReader.h"

namespace torvel {

namespace {
constexpr std::string_view epochKey = "epoch";
constexpr std::string_view endKey = "end";
constexpr std::string_view recordsKey = "records";
} // namespace

JSON TranscriptOriginWindow::toJSON() const {
    JSON json = JSON::object();
    json[epochKey] = epoch;
    json[endKey] = end;
    // Starting from an explicit array makes a window without records write an empty list; a
    // default JSON value would be null, which fromJSON refuses.
    JSON list = JSON::array();
    for (const DoneOriginRecord& record : records) list.push_back(record.toJSON());
    json[recordsKey] = std::move(list);
    return json;
}

std::optional<TranscriptOriginWindow> TranscriptOriginWindow::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    TranscriptOriginWindow window;
    window.epoch = reader.requiredString(epochKey);
    window.end = reader.requiredUnsigned(endKey);
    const JSON* list = reader.requiredMember(recordsKey);
    // The pointer can be null, so it is tested before each use.
    if (list && !list->is_array()) reader.fail();
    if (list && list->is_array()) {
        for (const JSON& element : *list) {
            std::optional<DoneOriginRecord> record = DoneOriginRecord::fromJSON(element);
            if (!record) {
                reader.fail();
                break;
            }
            window.records.push_back(std::move(*record));
        }
    }
    if (!reader.ok()) return std::nullopt;
    return window;
}

} // namespace torvel
