#pragma once

#include "TorvelCore/Theme/ThemeColor.h"

#include <optional>

namespace torvel {

enum class DoneTickPhase { rest, cardHover, pointer, justDone, done };

// The round done tick: its inks by phase.
namespace DoneTickMark {

struct Inks {
    ThemeColor ring;
    ThemeColor check;
    double checkOpacity = 1;
    double checkWidth = 1.6;
    std::optional<ThemeColor> wash;

    bool operator==(const Inks&) const = default;
};

Inks inks(DoneTickPhase phase);

} // namespace DoneTickMark

} // namespace torvel
