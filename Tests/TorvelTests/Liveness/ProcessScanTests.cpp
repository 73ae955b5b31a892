#include "Torvel/Liveness/Liveness.h"
#include "Torvel/Liveness/ProcessScans.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThreadPool>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace torvel;
using torvel::testing::AppStateTestStore;

namespace {

void settle() {
    QCoreApplication::processEvents();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

// Records each batch of searches it is asked, by folder, and finds nothing.
struct RecordedSearches {
    std::shared_ptr<std::vector<std::vector<std::string>>> batches = std::make_shared<std::vector<std::vector<std::string>>>();
    std::shared_ptr<std::mutex> lock = std::make_shared<std::mutex>();

    ProcessScans::Search search() const {
        return [batches = batches, lock = lock](const std::vector<AgentProcessFinder::FolderSearch>& searches) {
            const std::lock_guard guard(*lock);
            std::vector<std::string> folders;
            for (const AgentProcessFinder::FolderSearch& search : searches) folders.push_back(search.cwd);
            std::sort(folders.begin(), folders.end());
            batches->push_back(folders);
            return std::vector<std::optional<std::int32_t>>(searches.size());
        };
    }
};

} // namespace

// A card whose process is not known is searched for by its folder on every event; a burst of its
// events searches once for the same folder, a folder that changed is searched for again, and so is
// the card once the search came back.
TEST(ProcessScan, aBurstOfOneCardsEventsSearchesItsFolderOnce) {
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    SessionSnapshot& card = fixture.addCard("a");
    card.cwd = "/work/app";
    card.source = "claude";
    const RecordedSearches recorded;
    store.livenessPieces().processScans->search = recorded.search();
    settle();
    recorded.batches->clear();

    for (int event = 0; event < 3; ++event) store.liveness().tryMonitorSession("a");
    store.writableSession("a")->cwd = "/work/other";
    store.liveness().tryMonitorSession("a");
    settle();
    EXPECT_EQ(*recorded.batches, (std::vector<std::vector<std::string>>{{"/work/app", "/work/other"}}));

    store.liveness().tryMonitorSession("a");
    settle();
    EXPECT_EQ(recorded.batches->size(), 2u) << "a search that came back no longer holds the next one";
}

// The searches of many cards within one turn read the process table once, as one batch; one asked
// after the batch left goes in the next.
TEST(ProcessScan, theSearchesOfOneTurnGoAsOneBatch) {
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    for (const std::string id : {"a", "b", "c"}) {
        SessionSnapshot& card = fixture.addCard(id);
        card.cwd = "/work/" + id;
        card.source = "gemini";
    }
    const RecordedSearches recorded;
    store.livenessPieces().processScans->search = recorded.search();
    settle();
    recorded.batches->clear();

    for (const std::string id : {"a", "b", "c"}) store.liveness().tryMonitorSession(id);
    QCoreApplication::processEvents();
    store.writableSession("b")->cwd = "/work/b2";
    store.liveness().tryMonitorSession("b");
    settle();
    // The two batches run on the pool side by side, so either may be recorded first.
    std::sort(recorded.batches->begin(), recorded.batches->end());
    EXPECT_EQ(*recorded.batches,
              (std::vector<std::vector<std::string>>{{"/work/a", "/work/b", "/work/c"}, {"/work/b2"}}));
}
