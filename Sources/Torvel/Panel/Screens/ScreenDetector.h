#pragma once

#include "Torvel/Panel/Screens/PanelScreen.h"

#include <QRectF>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which screen the island hangs from and how big the notch-sized gap and the top band are there.
// Every rectangle is in Qt's global coordinates: origin at the top left, y growing downwards.
namespace torvel::ScreenDetector {

// One screen as the automatic choice weighs it.
struct Candidate {
    QRectF frame;
    bool hasNotch = false;
    bool isMain = false;

    bool operator==(const Candidate&) const = default;
};

// Index of the screen the user is working on: the one holding the middle of the active window,
// else the one it overlaps most, else the first notched screen, the main screen or the first.
std::optional<std::size_t> autoPreferredIndex(const std::vector<Candidate>& candidates,
                                              std::optional<QRectF> activeWindowBounds);

// The automatically chosen screen; `mainScreenIndex` indexes `screens`. Without screens a
// default screen, so callers always get one.
PanelScreen preferred(const std::vector<PanelScreen>& screens, std::optional<std::size_t> mainScreenIndex,
                      std::optional<QRectF> frontmostWindowBounds);

// Width of the notch, or of the notch-sized gap the island uses on a screen without one.
double notchWidth(const PanelScreen& screen);

// Height of the band the closed island fills, following "notchHeightMode" and "customNotchHeight".
// `mainScreen` answers when the screen itself has no usable top band.
double topBarHeight(const PanelScreen& screen, const std::optional<PanelScreen>& mainScreen);

// "x:y:width:height" of the smallest whole-point rectangle holding the screen's frame.
std::string signature(const PanelScreen& screen);

// The first of `in` whose signature is `matching`.
std::optional<PanelScreen> screen(std::string_view matching, const std::vector<PanelScreen>& in);

} // namespace torvel::ScreenDetector
