/*
 * Sends hook payloads through the bridge program to a running hook server and checks the sound
 * that PulseAudio then records. The fixture starts the private audio server first, then the sound
 * manager, the store's player and the hook server. A turn is two hooks, UserPromptSubmit and Stop,
 * sent while recording. The samples are then searched for their first loud point, which gives both
 * the delay after Stop and the pitch. The tests are compiled only when TORVEL_BRIDGE_BINARY is
 * defined.
 */
#include "Torvel/Done/SoundManager.h"
#include "Torvel/Done/SoundPlayer.h"
#include "Torvel/HookServer/HookServer.h"
#include "Torvel/Settings/SettingsManager.h"
#include "Torvel/Store/StoreCore.h"
#include "TorvelTests/Store/OwnedStore.h"

#include "Support/BridgeRun.h"
#include "Support/EventLoop.h"
#include "Support/PrivatePulseServer.h"
#include "Support/TemporaryFolder.h"
#include "Torvel/Store/StoreServices.h"
#include "TorvelTests/HookServer/HookServerTestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>

#ifdef TORVEL_BRIDGE_BINARY

namespace torvel {
namespace {

using Clock = std::chrono::steady_clock;
using testing::BridgeRun;
using testing::PrivatePulseServer;
using testing::runEventLoopFor;
using testing::runEventLoopUntil;

// Where the first sound of a recording begins, and the pitch it opens on.
struct Onset {
    std::size_t sample = 0;
    double hertz = 0;
};

// Skips samples quieter than the threshold, then estimates the pitch from sign changes, two per
// period. A 659 Hz note gives about 66 changes in 50 ms, and 66 / 2 / 0.05 is 660 Hz. One change
// more or less shifts the result by 10 Hz, so a tolerance of 40 allows four. A silent recording,
// or one that ends within 50 ms of the onset, gives no result.
std::optional<Onset> firstSound(const std::vector<std::int16_t>& samples) {
    constexpr int loud = 2000;
    std::size_t start = 0;
    while (start < samples.size() && std::abs(samples[start]) < loud) ++start;
    if (start == samples.size()) return std::nullopt;
    // The opening note lasts 80 ms: count its sign changes over 50 ms.
    const std::size_t span = PrivatePulseServer::rate / 20;
    if (start + span >= samples.size()) return std::nullopt;
    int crossings = 0;
    for (std::size_t i = start + 1; i < start + span; ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
    return Onset{start, crossings / 2.0 / 0.05};
}

// The real bridge, hook server, store and sound player, heard through a private PulseAudio null
// sink whose monitor is recorded.
class SoundEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // PULSE_SERVER has to be set before the production host is made, so that a PulseAudio
        // client opened later connects to the private server.
        ASSERT_TRUE(pulse.isReady()) << "the private PulseAudio server did not start";
        ::setenv("PULSE_SERVER", pulse.address().c_str(), 1);
        SettingsManager::registerDefaults(*environment.settings);
        environment.settings->set(true, "soundEnabled");
        environment.settings->set(100, "soundVolume");
        SoundManager::Host host = SoundManager::Host::production();
        sounds = std::make_unique<SoundManager>(host);
        store.services().soundPlayer = SoundPlayer::through(*sounds);
        std::filesystem::create_directories(environment.file("config"));
        server = std::make_unique<HookServer>(store, [] { return std::vector<RemoteHost>(); });
        server->start();
        ASSERT_TRUE(server->isListening());
    }

    void runHook(const std::string& payload) {
        BridgeRun bridge(environment.bridgeEnvironment(), payload);
        EXPECT_TRUE(runEventLoopUntil([&] { return bridge.poll(); }, 10)) << payload;
    }

    // Runs a person's turn to its reported end; gives the recording and when the Stop returned,
    // both on the recording's own time line (seconds from its first sample).
    std::pair<std::vector<std::int16_t>, double> turn() {
        pulse.startRecording();
        EXPECT_TRUE(runEventLoopUntil([&] { return pulse.recordedBytes() > 0; }, 10));
        const Clock::time_point anchor = Clock::now();
        // The recording is already running when the clock is read, so the bytes received so far
        // place that clock reading on the recording's time line. Two bytes make one 16-bit sample.
        const double anchorSeconds = static_cast<double>(pulse.recordedBytes()) / 2 / PrivatePulseServer::rate;
        const std::string common = R"("session_id":"turn-1","cwd":")" + environment.file("home") + R"(")";
        runHook(R"({"hook_event_name":"UserPromptSubmit",)" + common + R"(,"prompt":"fix it"})");
        runHook(R"({"hook_event_name":"Stop",)" + common + R"(,"prompt_response":"Fixed."})");
        const double stopSeconds = anchorSeconds + std::chrono::duration<double>(Clock::now() - anchor).count();
        // The wait must outlast the latest onset the test accepts, 2.5 s after Stop, plus the 50
        // ms that the pitch estimate needs.
        runEventLoopFor(3.0);
        return {pulse.stopRecording(), stopSeconds};
    }

    testing::HookServerTestEnvironment environment;
    testing::TemporaryFolder audioFolder{"torvel-pulse"};
    PrivatePulseServer pulse{audioFolder.path()};
    // Members are destroyed in reverse order, so the hook server goes first, then the sound
    // manager, and then the store they were connected to.
    testing::OwnedStore owned = testing::makeStore();
    StoreCore& store = *owned;
    std::unique_ptr<SoundManager> sounds;
    std::unique_ptr<HookServer> server;
};

TEST_F(SoundEndToEnd, aPersonsTurnThatEndsWithAReportedFinishSoundsTheSettleSoundASecondLater) {
    const auto [recording, stopAt] = turn();
    const std::optional<Onset> onset = firstSound(recording);
    ASSERT_TRUE(onset) << "nothing was heard in " << recording.size() << " samples";
    const double after = static_cast<double>(onset->sample) / PrivatePulseServer::rate - stopAt;
    EXPECT_GT(after, 0.9);
    EXPECT_LT(after, 2.5);
    // "8bit_complete" opens on E5; the other sounds open elsewhere.
    EXPECT_NEAR(onset->hertz, 659.25, 40);
}

// turn() still expects recorded bytes to arrive, so silence here means quiet samples and not a
// recorder that never ran.
TEST_F(SoundEndToEnd, theSettleSoundsSwitchOffKeepsTheTurnSilent) {
    environment.settings->set(false, "soundTaskComplete");
    const auto [recording, stopAt] = turn();
    EXPECT_FALSE(firstSound(recording)) << "the switch is off";
    (void)stopAt;
}

} // namespace
} // namespace torvel

#endif
