#include "TorvelCore/List/RowsEdit.h"

#include <algorithm>
#include <unordered_set>

namespace torvel {

std::vector<RowsEdit> rowsEdits(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    std::vector<RowsEdit> edits;
    const std::unordered_set<std::string> wanted(after.begin(), after.end());
    std::vector<std::string> rows = before;
    for (int row = static_cast<int>(rows.size()) - 1; row >= 0; --row) {
        if (wanted.contains(rows[static_cast<std::size_t>(row)])) continue;
        edits.push_back({RowsEdit::Kind::remove, row, row, rows[static_cast<std::size_t>(row)]});
        rows.erase(rows.begin() + row);
    }
    std::unordered_set<std::string> present(rows.begin(), rows.end());
    for (std::size_t at = 0; at < after.size(); ++at) {
        const std::string& key = after[at];
        if (at < rows.size() && rows[at] == key) continue;
        const int to = static_cast<int>(at);
        if (!present.contains(key)) {
            edits.push_back({RowsEdit::Kind::insert, to, to, key});
            rows.insert(rows.begin() + to, key);
            present.insert(key);
            continue;
        }
        auto found = std::find(rows.begin() + to, rows.end(), key);
        const int from = static_cast<int>(found - rows.begin());
        edits.push_back({RowsEdit::Kind::move, from, to, key});
        std::rotate(rows.begin() + to, found, found + 1);
    }
    return edits;
}

} // namespace torvel
