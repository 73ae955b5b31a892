/*
 * Drives the placeholder card for a running Cowork VM with a host that keeps its cards in a map
 * and a probe whose answer and duration the test sets. Presence enters in two ways: handed over
 * directly, as a scan does, or by a refresh, which starts a check on the probe and delivers the
 * answer later through the event loop. The outcome is read from the host's cards and recorded
 * audit reads, and from the card's count of started checks.
 */
#include "Torvel/Discovery/CoworkPresenceCard.h"

#include "Support/EventLoop.h"
#include "TorvelCore/Discovery/CoworkPresence.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>

namespace torvel {
namespace {

using testing::runEventLoopUntil;

const TimePoint imageChanged = timePointFromSecondsSince1970(1'700'000'000);

// A probe that answers what the test sets, optionally holding each check until released.
class HeldProbe final : public CoworkVMProbe {
public:
    // Blocks its caller while holding is set, so it must run off the thread that later calls
    // release. The check is counted before the wait, so one still held counts too.
    std::optional<CoworkVMPresence> currentPresence() const override {
        std::unique_lock<std::mutex> guard(lock);
        ++checks;
        // The wait gives up the mutex while it sleeps, which lets release take it, and tests the
        // flag again on waking.
        released.wait(guard, [&] { return !holding; });
        return presence;
    }
    void release() {
        {
            // Changing the flag under the mutex keeps a check that has just tested it, but does
            // not sleep yet, from missing the notification.
            const std::lock_guard<std::mutex> guard(lock);
            holding = false;
        }
        released.notify_all();
    }

    // Mutable because the probe's method is const yet locks, waits and counts.
    mutable std::mutex lock;
    mutable std::condition_variable released;
    mutable int checks = 0;
    bool holding = false;
    std::optional<CoworkVMPresence> presence;
};

struct FakeCoworkHost final : CoworkPresenceHost {
    bool enabled = true;
    std::map<std::string, DiscoveredSession> cards;
    int taskCards = 0;
    std::vector<bool> auditReads;

    bool coworkEnabled() const override { return enabled; }
    int integrateCoworkAuditSessions(bool vmOpen) override {
        auditReads.push_back(vmOpen);
        return taskCards;
    }
    bool hasCard(const std::string& key) const override { return cards.contains(key); }
    void removeEndedSession(const std::string& key) override { cards.erase(key); }
    void integrateDiscovered(const std::vector<DiscoveredSession>& records) override {
        // A record with a known id replaces the card, so repeated finds of the placeholder leave
        // one entry.
        for (const DiscoveredSession& record : records) cards[record.sessionId] = record;
    }
};

const std::string presenceKey(CoworkPresence::presenceSessionId);

TEST(CoworkPresenceCard, theVmWithoutTaskCardsShowsOnePlaceholderWhichTheFirstTaskCardRemoves) {
    FakeCoworkHost host;
    CoworkPresenceCard card(host, std::make_shared<HeldProbe>());
    card.integrateCoworkPresence(CoworkPresence::presenceRecord({imageChanged}));
    ASSERT_TRUE(host.cards.contains(presenceKey));
    const DiscoveredSession& shown = host.cards.at(presenceKey);
    EXPECT_EQ(shown.source, "cowork");
    EXPECT_EQ(shown.modifiedAt, imageChanged);
    EXPECT_TRUE(shown.cwd.empty());
    EXPECT_FALSE(shown.pid);
    EXPECT_EQ(host.auditReads, (std::vector<bool>{true}));

    // The VM is still present here; the count of task cards alone makes the placeholder go.
    host.taskCards = 1;
    card.integrateCoworkPresence(CoworkPresence::presenceRecord({imageChanged}));
    EXPECT_FALSE(host.cards.contains(presenceKey));

    // Back to no task cards, so the absence checked next cannot be put down to one.
    host.taskCards = 0;
    card.integrateCoworkPresence(CoworkPresence::presenceRecord({imageChanged}));
    card.integrateCoworkPresence(std::nullopt);
    EXPECT_FALSE(host.cards.contains(presenceKey)) << "the VM ended";
}

TEST(CoworkPresenceCard, switchedOffARefreshRemovesThePlaceholderAtOnceWithoutACheck) {
    FakeCoworkHost host;
    auto probe = std::make_shared<HeldProbe>();
    CoworkPresenceCard card(host, probe);
    card.integrateCoworkPresence(CoworkPresence::presenceRecord({imageChanged}));
    host.enabled = false;
    card.refreshCoworkPresence();
    EXPECT_FALSE(host.cards.contains(presenceKey));
    EXPECT_FALSE(card.isChecking());
    // The generation rises by one with each check started, so zero shows that the refresh never
    // reached the probe.
    EXPECT_EQ(card.generation(), 0u);
    // A scan's presence counts as none while Cowork is off.
    card.integrateCoworkPresence(CoworkPresence::presenceRecord({imageChanged}));
    EXPECT_FALSE(host.cards.contains(presenceKey));
}

TEST(CoworkPresenceCard, ticksWhileACheckRunsStartNoSecondOne) {
    FakeCoworkHost host;
    auto probe = std::make_shared<HeldProbe>();
    // Set before the card exists, while no check can be reading these fields.
    probe->holding = true;
    probe->presence = CoworkVMPresence{imageChanged};
    CoworkPresenceCard card(host, probe);
    card.refreshCoworkPresence();
    card.refreshCoworkPresence();
    EXPECT_EQ(card.generation(), 1u);
    EXPECT_TRUE(card.isChecking());
    probe->release();
    // The answer reaches the host only while the event loop runs, so the card cannot be expected
    // straight after the release.
    ASSERT_TRUE(runEventLoopUntil([&] { return host.cards.contains(presenceKey); }));
    EXPECT_FALSE(card.isChecking());
    EXPECT_EQ(probe->checks, 1);
    // The first check has landed, so this refresh starts another, and the generation goes from 1
    // to 2.
    card.refreshCoworkPresence();
    EXPECT_EQ(card.generation(), 2u);
    // Lets the second check finish before the card and its host go out of scope.
    ASSERT_TRUE(runEventLoopUntil([&] { return !card.isChecking(); }));
}

} // namespace
} // namespace torvel
