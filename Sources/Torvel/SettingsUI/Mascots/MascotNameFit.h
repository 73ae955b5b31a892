#pragma once

#include <QFont>
#include <QString>

// How a mascot's name stands under its tile, in the app's face: whole, never cut.
namespace torvel::MascotNameFit {

inline constexpr double fullSize = 11;
// The name may shrink to four fifths of its size to stay on one line.
inline constexpr double leastScale = 0.8;

struct Fit {
    double size = fullSize;  // points
    bool wraps = false;
    bool operator==(const Fit&) const = default;
};

// At the full size when the name fits `room`, else at the largest whole size down to four fifths
// that fits. A name still too wide there wraps at its spaces onto a second line at four fifths; a single
// word has nowhere to break and shrinks on until it fits.
Fit fit(const QString& name, double room, QFont::Weight weight);

} // namespace torvel::MascotNameFit
