#pragma once

#include "Torvel/Shell/AppDelegate.h"
#include "Torvel/HotKeys/HotKeyBackend.h"
#include "Torvel/Shell/QuietState.h"
#include "Torvel/Remote/RemoteManager.h"

#include <csignal>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace torvel::testing {

// A hot-key backend that grants every grab and lets the test press what it grabbed.
class RecordingHotKeyBackend final : public HotKeyBackend {
public:
    struct Grab {
        std::uint16_t keyCode = 0;
        std::uint64_t modifiers = 0;

        bool operator==(const Grab&) const = default;
    };

    bool isAvailable() const override { return true; }
    std::string unavailableReason() const override { return {}; }
    bool grab(std::uint32_t id, std::uint16_t keyCode, std::uint64_t modifiers, int&, std::string&) override {
        // Grabbing again under the same id replaces the earlier combination, so the map holds one
        // grab per id.
        grabs[id] = Grab{keyCode, modifiers};
        return true;
    }
    void ungrab(std::uint32_t id) override { grabs.erase(id); }
    void ungrabAll() override { grabs.clear(); }

    std::vector<Grab> grabbed() const {
        std::vector<Grab> result;
        for (const auto& [id, grab] : grabs) result.push_back(grab);
        return result;
    }
    // Presses the grabbed combination; false when nothing holds it.
    bool press(std::uint16_t keyCode, std::uint64_t modifiers) const {
        for (const auto& [id, grab] : grabs) {
            if (grab == Grab{keyCode, modifiers}) {
                // The press is reported by id, as the key code and modifiers serve only to find
                // the grab. If two ids hold the same combination, the lowest id gets it, because
                // the map is ordered and the search stops at the first match.
                reportPressed(id);
                return true;
            }
        }
        return false;
    }

private:
    std::map<std::uint32_t, Grab> grabs;
};

// Every outside service of an app delegate as a fake or a private instance, so a delegate can
// launch and quit in a test without touching the process-wide ones. Lives longer than the delegate.
class AppDelegateTestServices {
public:
    // The remote manager gets a null forwarder, and callbacks that are dropped without being
    // called, so no remote work completes and no delayed action fires.
    AppDelegateTestServices()
        : remoteManager(RemoteManager::Services{
              [] { return std::shared_ptr<SSHForwarder>(); },
              [](const RemoteHost&, std::function<void(std::string)>) {},
              [](const RemoteHost&, const std::string&, std::function<void(RemoteInstallResult)>) {},
              [](double, std::function<void()>) { return RemoteManager::Cancel([] {}); }}),
          quietState(QuietState::HostFacts::production()) {}

    AppDelegate::Services services() {
        AppDelegate::Services services;
        services.clock = [this] { return now; };
        services.hotKeyBackend = [this] {
            auto backend = std::make_unique<RecordingHotKeyBackend>();
            // The raw pointer is taken before ownership moves to the caller. It is valid only
            // while the caller keeps the backend alive.
            hotKeys = backend.get();
            return std::unique_ptr<HotKeyBackend>(std::move(backend));
        };
        services.remoteManager = [this]() -> RemoteManager& { return remoteManager; };
        services.watchApplicationActivation = [this](std::function<void()> activated) {
            // The callback is kept so that a test can call it to imitate an activation; the watch
            // handed back is null.
            activation = std::move(activated);
            return std::unique_ptr<ApplicationActivationWatch>();
        };
        services.settingsWindow = &settingsWindow;
        services.onboardingWindow = &onboardingWindow;
        services.whatsNewWindow = &whatsNewWindow;
        services.statusItem = &statusItem;
        services.mascotAnimationGate = &mascotAnimationGate;
        services.quietState = &quietState;
        services.sendSignal = [this](std::int32_t pid, int signal) { signalsSent.emplace_back(pid, signal); };
        services.quitEventLoop = [this] { ++eventLoopQuits; };
        return services;
    }

    // The clock returns this fixed value until a test changes it, so time read through
    // services.clock doesn't advance by itself.
    TimePoint now = timePointFromSecondsSince1970(1'738'314'300);
    RemoteManager remoteManager;
    SettingsWindowController settingsWindow = SettingsWindowController::standIn();
    OnboardingWindowController onboardingWindow = OnboardingWindowController::standIn();
    WhatsNewWindowController whatsNewWindow = WhatsNewWindowController::standIn();
    StatusItemController statusItem;
    MascotAnimationGate mascotAnimationGate{MascotAnimationGate::Host{}};
    QuietState quietState;

    // Set when the delegate makes its hot-key manager; owned by it.
    RecordingHotKeyBackend* hotKeys = nullptr;
    std::function<void()> activation;
    std::vector<std::pair<std::int32_t, int>> signalsSent;
    int eventLoopQuits = 0;
};

} // namespace torvel::testing
