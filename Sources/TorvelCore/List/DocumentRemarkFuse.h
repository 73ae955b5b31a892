#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace torvel {

// Limits the requests of the list's document views to be laid out again: within one turn of the
// main event loop a view may start at most 16, and a window a budget that grows with the number
// of views it holds. A refused request is not the fuse's to keep: its view replays it once, later,
// past the fuse. So a layout feedback can start only a bounded number of passes per turn, and
// every request is still honoured in the end. Main thread only.
class DocumentRemarkFuse {
public:
    // The identity of a view or window object; the fuse keeps no reference to it.
    using Identity = std::uintptr_t;
    // Counts the views of a window; asked at most once per window and turn.
    using ViewCount = std::function<int()>;
    // Installs what calls `turnEnded` at every turn boundary of the main event loop.
    using TurnObserverInstaller = std::function<void(std::function<void()> turnEnded)>;

    static constexpr int viewLimit = 16;
    // The first requests of a window in a turn pass without a budget.
    static constexpr int windowFreeMarks = 4;
    static constexpr int budgetOffset = 8;
    static constexpr int budgetFloor = 4;
    static constexpr int budgetDivisor = 4;

    explicit DocumentRemarkFuse(TurnObserverInstaller installer);
    DocumentRemarkFuse(const DocumentRemarkFuse&) = delete;
    DocumentRemarkFuse& operator=(const DocumentRemarkFuse&) = delete;

    // Whether the view may mark itself now. A request refused by the view's own limit does not
    // count against its window; a view without a window has only its own limit.
    bool admit(Identity view, std::optional<Identity> window, const ViewCount& viewCount);
    // Whether the window still has room in this turn; no window always has.
    bool admitInWindow(std::optional<Identity> window, const ViewCount& viewCount);
    // A window's budget of requests per turn for the number of views in it.
    static int windowBudget(int viewsInWindow);
    // Installs the turn observer on the first request, and never again.
    void installTurnObserverIfNeeded();
    // Empties the turn's counts; their storage stays, so a stream of turns allocates nothing.
    void turnEnded();

private:
    using Counts = std::vector<std::pair<Identity, int>>;
    static int& entry(Counts& counts, Identity key);

    TurnObserverInstaller installer;
    bool turnObserverInstalled = false;
    // Few views ask in one turn: flat tables beat maps here and keep their storage when emptied.
    Counts marks;
    Counts windowMarks;
    Counts windowBudgets;
};

} // namespace torvel
