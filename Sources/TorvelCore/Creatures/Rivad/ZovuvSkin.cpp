/*
 * Supplies the two looks and answers, for a given time, how strongly their decorations show. Both
 * skins are built once on first use and shared by reference. marksOf() gives the band rows that
 * ink() needs to turn a tone into an ink, and colour() turns that ink into paint. The three timing
 * methods keep no state: they wrap the time into a cycle, and a skin without the matching effect
 * gets full opacity or no value.
 */
#include "TorvelCore/Creatures/Rivad/ZovuvSkin.h"

#include "TorvelCore/Creatures/Species/SpeciesDesign.h"

#include <array>
#include <cmath>
#include <numbers>

namespace torvel {

namespace {

using SpeciesDesigns::rgb;

constexpr CreatureRGB white{1, 1, 1};

// The remainder of x / m taken into 0 ..< m.
double wrapped(double x, double m) {
    double r = std::fmod(x, m);
    if (r < 0) r += m;
    return r;
}

ZovuvSceneMarks sceneMarks(std::set<int> bandRows, int row, std::array<double, 3> columns, double shineRow) {
    const CreatureRGB detail = rgb(0xB8F3FF);
    ZovuvSceneMarks marks;
    marks.bandRows = std::move(bandRows);
    // Phases of 0.15, 0.5 and 0.8 spread the three dips over the cycle, so with starlight's timing
    // no two specks dim at once.
    marks.specks = {
        ZovuvMark{columns[0], static_cast<double>(row), 1, 1, white, 0.15},
        ZovuvMark{columns[1], static_cast<double>(row), 1, 1, detail, 0.5},
        ZovuvMark{columns[2], static_cast<double>(row), 1, 1, white, 0.8},
    };
    marks.shine = ZovuvMark{5, shineRow, 0.5, 2, white, 0};
    return marks;
}

} // namespace

const ZovuvSkin& ZovuvSkin::classic() {
    static const ZovuvSkin skin{
        .id = "classic",
        .body = rgb(0x5BE637),
        .shade = rgb(0x44AC29),
        .patch = rgb(0xFFF3D1),
        .detail = rgb(0xFF9EC2),
        .eye = CreatureRGB{},
        .alert = CreatureRGB{1, 0.24, 0},
        .kbBase = rgb(0x212E1E),
        .kbKey = rgb(0x526B4B),
        .kbHi = white,
    };
    return skin;
}

// The alert colour is read from classic(), so a change there shows here too.
const ZovuvSkin& ZovuvSkin::starlight() {
    static const ZovuvSkin skin{
        .id = "starlight",
        .body = rgb(0x6B70FF),
        .shade = rgb(0x5054BF),
        .patch = rgb(0x9DA1FF),
        .detail = rgb(0xB8F3FF),
        .eye = CreatureRGB{},
        .alert = classic().alert,
        .kbBase = rgb(0x32334C),
        .kbKey = rgb(0x656685),
        .kbHi = white,
        .keyFlashAlpha = 0.9,
        .band = rgb(0x3F42A6),
        .marks =
            {
                {ZovuvScene::sleep, sceneMarks({12, 13}, 12, {4, 7, 10}, 3)},
                {ZovuvScene::atEase, sceneMarks({12}, 12, {3, 7, 12}, 2.2)},
                {ZovuvScene::work, sceneMarks({11}, 11, {3, 7, 11}, 1.2)},
                {ZovuvScene::alert, sceneMarks({12}, 12, {4, 7, 10}, 5.2)},
            },
        .twinkle = ZovuvTwinkle{2.5, 0.5, 0.35},
        .gleam = ZovuvGleam{6.5, 0.8, 1.6, 0.6, white, 0.35, 0.42},
        .flare = ZovuvFlare{0.36, 0.6, 0.5},
    };
    return skin;
}

const ZovuvSkin& ZovuvSkin::of(ZovuvVariant variant) {
    // Any variant other than starlight falls back to the classic skin.
    return variant == ZovuvVariant::starlight ? starlight() : classic();
}

const ZovuvSceneMarks* ZovuvSkin::marksOf(ZovuvScene scene) const {
    const auto found = marks.find(scene);
    return found == marks.end() ? nullptr : &found->second;
}

ZovuvSkin::Ink ZovuvSkin::ink(RivadArt::Tone tone, int row, const std::set<int>* bandRows) const {
    if (band && bandRows && bandRows->contains(row)) return tone == RivadArt::Tone::detail ? Ink::detail : Ink::band;
    switch (tone) {
    case RivadArt::Tone::body: return Ink::body;
    case RivadArt::Tone::shade: return Ink::shade;
    case RivadArt::Tone::patch: return Ink::patch;
    case RivadArt::Tone::detail: return Ink::detail;
    }
    return Ink::body;
}

const CreatureRGB& ZovuvSkin::colour(Ink which) const {
    switch (which) {
    case Ink::body: return body;
    case Ink::shade: return shade;
    case Ink::patch: return patch;
    case Ink::detail: return detail;
    case Ink::band: return band ? *band : body;
    }
    return body;
}

double ZovuvSkin::speckOpacity(double phase, double t) const {
    if (!twinkle) return 1;
    const double m = wrapped(t - phase * twinkle->cycle, twinkle->cycle);
    // Half a sine wave: with starlight's numbers m = 0.25 gives 1 - 0.65 = 0.35. A phase of 0.5
    // delays this by 1.25 s, so the darkest point comes at t = 1.5.
    if (m < twinkle->window) return 1 - (1 - twinkle->floor) * std::sin(std::numbers::pi * m / twinkle->window);
    return 1;
}

std::optional<double> ZovuvSkin::flareStrength(double phase, double t) const {
    if (!twinkle || !flare) return std::nullopt;
    const double m = wrapped(t - phase * twinkle->cycle, twinkle->cycle);
    // The flare fills the end of the cycle, in starlight from 2.14 s to 2.5 s with its peak at
    // 2.32 s, and the speck's dimming follows at the start of the next.
    const double opens = twinkle->cycle - flare->window;
    if (m < opens) return std::nullopt;
    const double a = std::sin(std::numbers::pi * (m - opens) / flare->window);
    if (a > 0.01) return a;
    return std::nullopt;
}

std::optional<double> ZovuvSkin::sweepPosition(double t) const {
    if (!gleam) return std::nullopt;
    // The offset makes t = 0 fall inside a sweep: 0.42 * 0.8 = 0.336 s, which is 0.42 of the way
    // across. That sweep ends at 0.464 s and the next starts at 6.164 s.
    const double m = wrapped(t + gleam->restProgress * gleam->duration, gleam->cycle);
    if (m < gleam->duration) return m / gleam->duration;
    return std::nullopt;
}

} // namespace torvel
