#pragma once

#include <cstddef>
#include <vector>

namespace torvel {

// The record rings hold the newest records last and drop the oldest past their capacity.
template <typename Record>
void appendKeepingNewest(std::vector<Record>& ring, Record record, std::size_t capacity) {
    ring.push_back(std::move(record));
    if (ring.size() > capacity) ring.erase(ring.begin(), ring.end() - static_cast<std::ptrdiff_t>(capacity));
}

} // namespace torvel
