#include "Torvel/Process/RunningBundleIdentifierIndex.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

class FakeApp : public RunningBundleIdentifierIndex::Application {
public:
    explicit FakeApp(std::optional<std::string> id) : id(std::move(id)) {}
    std::optional<std::string> bundleIdentifier() const override {
        ++asked;
        return id;
    }
    std::optional<std::string> id;
    mutable int asked = 0;
};

struct Workspace {
    std::vector<std::shared_ptr<FakeApp>> running;
    int reads = 0;
    std::function<void()> markChanged;

    RunningBundleIdentifierIndex index() {
        return RunningBundleIdentifierIndex(
            [this] {
                ++reads;
                return std::optional<std::vector<RunningBundleIdentifierIndex::ApplicationRef>>(
                    std::vector<RunningBundleIdentifierIndex::ApplicationRef>(running.begin(), running.end()));
            },
            [this](std::function<void()> handler) {
                markChanged = std::move(handler);
                return std::make_shared<int>(0);
            });
    }
};

} // namespace

TEST(RunningBundleIdentifierIndex, readsTheListOnlyAfterAChangeAndEachAppOnce) {
    Workspace workspace;
    auto codex = std::make_shared<FakeApp>("com.openai.codex");
    auto nameless = std::make_shared<FakeApp>(std::nullopt);
    workspace.running = {codex, nameless};
    auto index = workspace.index();

    EXPECT_EQ(index.bundleIdentifiers(), RunningApplications::known({"com.openai.codex"}));
    EXPECT_TRUE(index.lastAskWasSweep());
    EXPECT_EQ(index.bundleIdentifiers(), RunningApplications::known({"com.openai.codex"}));
    EXPECT_EQ(workspace.reads, 1);
    EXPECT_EQ(index.askCount(), 2u);
    EXPECT_FALSE(index.lastAskWasSweep());

    auto terminal = std::make_shared<FakeApp>("org.example.term");
    workspace.running = {nameless, terminal};
    workspace.markChanged();
    EXPECT_EQ(index.bundleIdentifiers(), RunningApplications::known({"org.example.term"}));
    EXPECT_EQ(workspace.reads, 2);
    EXPECT_EQ(nameless->asked, 1);
    // The quit app is no longer held.
    EXPECT_EQ(codex.use_count(), 1);
}

TEST(RunningBundleIdentifierIndex, linuxAnswersUnavailableRatherThanNothingRuns) {
    const RunningApplications answer = RunningBundleIdentifierIndex::shared().bundleIdentifiers();
    EXPECT_FALSE(answer.isKnown());
    EXPECT_FALSE(answer.knownNotRunning("com.openai.codex"));
    EXPECT_NE(answer, RunningApplications::known({}));
}

TEST(RunningBundleIdentifierIndex, aChangeAfterTheIndexIsGoneDoesNothing) {
    Workspace workspace;
    { auto index = workspace.index(); }
    workspace.markChanged();
}
