#pragma once

#include "Torvel/Platform/Audio/SoundOutput.h"
#include "Torvel/Shell/QuietState.h"
#include "TorvelCore/Settings/UserDefaults.h"
#include "TorvelCore/Support/TorvelClock.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace torvel {

// The one player of the app's short sounds: the event sounds, the start-up jingle and the
// settings page's previews. Decides whether a requested sound is heard: the master switch, the
// event's switch, quiet hours and the quiet state. Main thread only.
class SoundManager {
public:
    struct EventSound {
        std::string_view eventName;
        std::string_view soundName;
        std::string_view switchKey;
    };
    // Names beginning "Torvel." are the app's own and come only from the store's watchers.
    static constexpr std::array<EventSound, 5> eventSounds{{
        {"SessionStart", "8bit_start", "soundSessionStart"},
        {"Torvel.SessionSettled", "8bit_complete", "soundTaskComplete"},
        {"Torvel.RoundComplete", "8bit_round", "soundRoundComplete"},
        {"Torvel.FailurePinned", "8bit_error", "soundTaskError"},
        {"PermissionRequest", "8bit_approval", "soundApprovalNeeded"},
    }};

    // Largest custom file read; a bigger one counts as undecodable.
    static constexpr std::size_t maximumCustomFileSize = 16 * 1024 * 1024;

    struct Host {
        SoundOutput* output = &SoundOutput::production();
        std::function<std::shared_ptr<UserDefaults>()> defaults;
        TorvelClock clock = TorvelClock::system();
        std::function<std::set<QuietState::Reason>()> quietReasons;
        // The resource folder holding "Resources/<name>.wav" or "<name>.wav".
        std::string resourceRoot = ":/sounds";

        // The shared settings, the shared quiet state and the compiled-in sounds.
        static Host production();
    };

    // Loads the event sounds once, so an event sound starts without reading a file.
    explicit SoundManager(Host host);

    // Created on first use with the production host; lives until the process ends.
    static SoundManager& shared();

    void handleEvent(const std::string& eventName);
    // The approval sound for an ask of the desktop app's chats or Cowork tasks.
    void playCoworkAsk();
    void playBoot();
    bool isQuietNow() const;
    bool wouldPlay(const std::string& eventName) const;
    // At once, whatever the switches and the quiet state say.
    void preview(const std::string& soundName);
    void previewCustom(const std::string& path);

    // The sound name the start-up plays: "8bit_boot" when a custom start-up file exists (the
    // custom file replaces that name), else the chosen jingle's.
    static std::string bootSoundName(const UserDefaults& defaults,
                                     const std::function<bool(const std::string&)>& fileExists = fileExistsOnDisk);
    static bool fileExistsOnDisk(const std::string& path);

    // Tests hear the shared player through a recording; gives the output it replaced.
    SoundOutput& replaceOutput(SoundOutput& output);

private:
    struct CachedSound {
        SoundClip clip;
        std::shared_ptr<SoundPlayback> playback;
    };

    void play(const std::string& soundName);
    void start(const SoundClip& clip, std::shared_ptr<SoundPlayback>* playback);
    std::optional<SoundClip> loadSound(const std::string& soundName) const;
    std::optional<SoundClip> loadCustomSound(const std::string& soundName) const;
    std::optional<SoundClip> loadFile(const std::string& path) const;
    bool quietHoursActive() const;
    bool passesQuietGate() const;
    const EventSound* row(const std::string& eventName) const;

    Host host;
    std::map<std::string, CachedSound, std::less<>> soundCache;
};

} // namespace torvel
