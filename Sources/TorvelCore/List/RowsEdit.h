#pragma once

#include <string>
#include <vector>

namespace torvel {

// One step that turns a keyed list into another, applied in order: `remove` drops the row at
// `from`, `insert` puts the row `key` at `to`, `move` takes the row at `from` to `to` (always
// upwards, `to` < `from`).
struct RowsEdit {
    enum class Kind { remove, insert, move };

    Kind kind = Kind::insert;
    int from = 0;
    int to = 0;
    std::string key;

    bool operator==(const RowsEdit&) const = default;
};

// The edits from `before` to `after`, keys unique in each: removals from the bottom up, then
// inserts and moves top down. A row whose key stays is only ever moved, so its delegate lives on;
// rows already in place are not touched.
std::vector<RowsEdit> rowsEdits(const std::vector<std::string>& before, const std::vector<std::string>& after);

} // namespace torvel
