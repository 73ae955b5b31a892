/*
 * Stands in for real audio: play() logs the clip's source and volume and returns a Playback that
 * counts as playing until stop() or finish(). The caller and the playbacks list share that object,
 * so a test can finish a clip the code under test still holds. A Playback counts its stop in the
 * output that made it, which must therefore still exist.
 */
#pragma once

#include "Torvel/Platform/Audio/SoundOutput.h"

#include <memory>
#include <string>
#include <vector>

namespace torvel::testing {

// An audio output that hears nothing and remembers every start, stop and beep.
class RecordingSoundOutput final : public SoundOutput {
public:
    struct Start {
        std::string source;
        double volume = 0;
    };

    class Playback final : public SoundPlayback {
    public:
        explicit Playback(RecordingSoundOutput& output) : output(output) {}
        bool isPlaying() const override { return playing; }
        void stop() override {
            // Only a clip still playing counts: a second stop(), or one after finish(), leaves
            // stops unchanged.
            if (!playing) return;
            playing = false;
            ++output.stops;
        }
        // The clip reached its end.
        void finish() { playing = false; }

    private:
        RecordingSoundOutput& output;
        bool playing = true;
    };

    std::shared_ptr<SoundPlayback> play(const SoundClip& clip, double volume) override {
        starts.push_back({clip.source, volume});
        auto playback = std::make_shared<Playback>(*this);
        playbacks.push_back(playback);
        return playback;
    }
    void beep() override { ++beeps; }

    std::vector<std::string> sources() const {
        std::vector<std::string> names;
        for (const Start& start : starts) names.push_back(start.source);
        return names;
    }

    std::vector<Start> starts;
    std::vector<std::shared_ptr<Playback>> playbacks;
    int stops = 0;
    int beeps = 0;
};

} // namespace torvel::testing
