/*
 * Counts requests per view and per window in flat tables and refuses those over a limit. A request
 * first makes sure the turn observer is installed, then is counted for its view, and reaches the
 * window's count only if the view's limit let it through. The end of a turn empties all three
 * tables.
 */
#include "TorvelCore/List/DocumentRemarkFuse.h"

#include <algorithm>

namespace torvel {

DocumentRemarkFuse::DocumentRemarkFuse(TurnObserverInstaller installer) : installer(std::move(installer)) {}

int& DocumentRemarkFuse::entry(Counts& counts, Identity key) {
    auto found = std::find_if(counts.begin(), counts.end(), [key](const auto& each) { return each.first == key; });
    if (found != counts.end()) return found->second;
    // The reference holds only until the table next grows, so callers use it at once.
    return counts.emplace_back(key, 0).second;
}

bool DocumentRemarkFuse::admit(Identity view, std::optional<Identity> window, const ViewCount& viewCount) {
    installTurnObserverIfNeeded();
    const int n = ++entry(marks, view);
    return n <= viewLimit && admitInWindow(window, viewCount);
}

bool DocumentRemarkFuse::admitInWindow(std::optional<Identity> window, const ViewCount& viewCount) {
    if (!window) return true;
    const int m = ++entry(windowMarks, *window);
    if (m <= windowFreeMarks) return true;
    auto known = std::find_if(windowBudgets.begin(), windowBudgets.end(),
                              [&](const auto& each) { return each.first == *window; });
    // Fixed at the window's fifth request, so views added later in the turn do not raise it. The
    // count m includes the free requests: a budget of 4 refuses that fifth one.
    const int budget = known != windowBudgets.end()
                           ? known->second
                           : windowBudgets.emplace_back(*window, windowBudget(viewCount ? viewCount() : 0)).second;
    return budget >= m;
}

int DocumentRemarkFuse::windowBudget(int viewsInWindow) {
    // 40 views give 32 / 4 = 8; below 24 views the floor of 4 applies.
    const int v = viewsInWindow - budgetOffset;
    return v < budgetFloor * budgetDivisor ? budgetFloor : v / budgetDivisor;
}

void DocumentRemarkFuse::installTurnObserverIfNeeded() {
    if (turnObserverInstalled) return;
    turnObserverInstalled = true;
    // The callback holds a bare this, so the fuse must outlive whatever the installer registers.
    if (installer) installer([this] { turnEnded(); });
}

void DocumentRemarkFuse::turnEnded() {
    if (!marks.empty()) marks.clear();
    if (!windowMarks.empty()) windowMarks.clear();
    if (!windowBudgets.empty()) windowBudgets.clear();
}

} // namespace torvel
