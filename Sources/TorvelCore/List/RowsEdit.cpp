#include "TorvelCore/List/RowsEdit.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace torvel {

std::vector<RowsEdit> rowsEdits(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    std::vector<RowsEdit> edits;
    // Most rebuilds move a row or two: the rows in place before and after them stay untouched,
    // and since keys are unique, none of theirs is among the rows between.
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    if (head + tail == before.size() && head + tail == after.size()) return edits;
    // The keys are looked at in place; only an edit keeps a copy of its own.
    const std::unordered_set<std::string_view> wanted(after.begin() + static_cast<std::ptrdiff_t>(head),
                                                      after.end() - static_cast<std::ptrdiff_t>(tail));
    std::vector<std::string_view> rows(before.begin(), before.end() - static_cast<std::ptrdiff_t>(tail));
    for (int row = static_cast<int>(rows.size()) - 1; row >= static_cast<int>(head); --row) {
        if (wanted.contains(rows[static_cast<std::size_t>(row)])) continue;
        edits.push_back({RowsEdit::Kind::remove, row, row, std::string(rows[static_cast<std::size_t>(row)])});
        rows.erase(rows.begin() + row);
    }
    std::unordered_set<std::string_view> present(rows.begin() + static_cast<std::ptrdiff_t>(head), rows.end());
    for (std::size_t at = head; at < after.size() - tail; ++at) {
        const std::string_view key = after[at];
        if (at < rows.size() && rows[at] == key) continue;
        const int to = static_cast<int>(at);
        if (!present.contains(key)) {
            edits.push_back({RowsEdit::Kind::insert, to, to, std::string(key)});
            rows.insert(rows.begin() + to, key);
            present.insert(key);
            continue;
        }
        auto found = std::find(rows.begin() + to, rows.end(), key);
        const int from = static_cast<int>(found - rows.begin());
        edits.push_back({RowsEdit::Kind::move, from, to, std::string(key)});
        std::rotate(rows.begin() + to, found, found + 1);
    }
    return edits;
}

} // namespace torvel
