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
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

} // namespace

// A card whose process is not known is searched for by its folder on every event; a burst of its
// events searches once for the same folder, a folder that changed is searched for again, and so is
// the card once the search came back.
TEST(ProcessScan, aBurstOfOneCardsEventsSearchesItsFolderOnce) {
    AppStateTestStore fixture;
    AppState& store = *fixture.store;
    SessionSnapshot& card = fixture.addCard("a");
    card.cwd = "/work/app";
    card.source = "claude";
    auto searched = std::make_shared<std::vector<std::string>>();
    auto lock = std::make_shared<std::mutex>();
    store.storeLiveness->findPidForCwd = [searched, lock](const std::string& cwd, const std::optional<std::string>&,
                                                          const std::set<std::int32_t>&) {
        const std::lock_guard guard(*lock);
        searched->push_back(cwd);
        return std::optional<std::int32_t>();
    };
    settle();
    searched->clear();

    for (int event = 0; event < 3; ++event) store.tryMonitorSession("a");
    store.writableSession("a")->cwd = "/work/other";
    store.tryMonitorSession("a");
    settle();
    std::sort(searched->begin(), searched->end());
    EXPECT_EQ(*searched, (std::vector<std::string>{"/work/app", "/work/other"}));

    store.tryMonitorSession("a");
    settle();
    EXPECT_EQ(searched->size(), 3u) << "a search that came back no longer holds the next one";
}
