// Writes the app's ten 8-bit-style sounds as 16-bit PCM WAV files into the folder given as the
// only argument. Run at build time; the app compiles the files into its resources.
#include "TorvelCore/Sound/WaveFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using torvel::WaveFile;

// Turns a fixed table of note lists into mono sample buffers and saves each as its own file. For
// every entry, main asks render for the wave; render walks the notes in order, draws each from the
// oscillator, shapes its loudness and appends it to the same buffer. No state passes from one
// sound to the next, so a table entry can be changed or added without touching the others.
constexpr int sampleRate = 22050;
constexpr double pi = 3.14159265358979323846;

enum class Voice { square, pulse25, pulse12, triangle };

struct Note {
    // In hertz.
    double frequency; // 0 is a rest
    double seconds;
};

struct Sound {
    // Also the output file's name, without folder or extension, so it must be unique in the table.
    const char* name;
    Voice voice;
    // Peak as a fraction of full scale. It must stay at or below 1, or the samples would not fit
    // in 16 bits; 0.45 peaks below 14,746.
    double level;
    std::vector<Note> notes;
};

// Gives one cycle's value between -1 and 1 for a phase from 0 up to but not including 1. The
// pulses differ in how much of the cycle is high; the triangle climbs from -1 at phase 0 through 0
// at 0.25 to 1 at 0.5, then falls back.
double oscillator(Voice voice, double phase) {
    switch (voice) {
    case Voice::square: return phase < 0.5 ? 1.0 : -1.0;
    case Voice::pulse25: return phase < 0.25 ? 1.0 : -1.0;
    case Voice::pulse12: return phase < 0.125 ? 1.0 : -1.0;
    case Voice::triangle: return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    }
    return 0.0;
}

WaveFile render(const Sound& sound) {
    WaveFile wave;
    wave.sampleRate = sampleRate;
    wave.channels = 1;
    for (const Note& note : sound.notes) {
        // The fraction is dropped: 0.07 s is 1,543.5 frames and gives 1,543, with a ramp of
        // min(385, 55) = 55 frames, about 2.5 ms. Under four frames the ramp is 0, and neither
        // branch below then divides by it.
        const int frames = static_cast<int>(note.seconds * sampleRate);
        // A short attack and release keep the note edges from clicking.
        const int ramp = std::min(frames / 4, sampleRate / 400);
        double phase = 0.0;
        for (int i = 0; i < frames; ++i) {
            double value = 0.0;
            if (note.frequency > 0) {
                value = oscillator(sound.voice, phase) * sound.level;
                // Wrapped to stay below 1, as the oscillator expects; 440 Hz moves it about 0.02 a
                // sample.
                phase = std::fmod(phase + note.frequency / sampleRate, 1.0);
                // Falls from 1 to about 0.22 over the note, whatever its length.
                const double decay = std::exp(-1.5 * i / static_cast<double>(frames));
                double edge = 1.0;
                if (i < ramp) edge = i / static_cast<double>(ramp);
                else if (i > frames - ramp) edge = (frames - i) / static_cast<double>(ramp);
                value *= decay * edge;
            }
            // Rests append zeros too, which keeps the gap between the notes around them.
            wave.samples.push_back(static_cast<std::int16_t>(std::lround(value * 32767.0)));
        }
    }
    return wave;
}

// Every sound opens on a pitch of its own, so each can be told from the others by ear and in a
// recording of the output.
const std::vector<Sound>& sounds() {
    static const std::vector<Sound> all = {
        {"8bit_start", Voice::square, 0.30, {{523.25, 0.07}, {659.25, 0.07}, {783.99, 0.12}}},
        {"8bit_complete", Voice::pulse25, 0.32, {{659.25, 0.08}, {783.99, 0.08}, {1046.50, 0.20}}},
        {"8bit_round", Voice::triangle, 0.40, {{440.00, 0.08}, {659.25, 0.12}}},
        {"8bit_error", Voice::square, 0.30, {{293.66, 0.12}, {0, 0.03}, {220.00, 0.20}}},
        {"8bit_approval", Voice::pulse12, 0.34, {{783.99, 0.07}, {0, 0.05}, {783.99, 0.07}, {987.77, 0.12}}},
        {"8bit_boot", Voice::square, 0.28, {{261.63, 0.09}, {329.63, 0.09}, {392.00, 0.09}, {523.25, 0.25}}},
        {"boot_sunrise", Voice::triangle, 0.45, {{349.23, 0.12}, {440.00, 0.12}, {523.25, 0.12}, {698.46, 0.35}}},
        {"boot_island", Voice::pulse25, 0.30, {{493.88, 0.10}, {587.33, 0.10}, {739.99, 0.10}, {987.77, 0.30}}},
        {"boot_torvel", Voice::square, 0.26, {{587.33, 0.08}, {739.99, 0.08}, {880.00, 0.08}, {1174.66, 0.30}}},
        {"boot_desk", Voice::triangle, 0.45, {{392.00, 0.10}, {493.88, 0.10}, {587.33, 0.28}}},
    };
    return all;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: SoundSynth <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (const Sound& sound : sounds()) {
        const torvel::Bytes bytes = render(sound).write();
        const std::string path = folder + "/" + sound.name + ".wav";
        // The folder must already exist, since opening a stream does not create it. A failed open
        // also makes the check after the write fail, which ends the run and leaves the earlier
        // files in place.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "SoundSynth: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
