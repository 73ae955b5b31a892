#pragma once

// The band of light that sweeps a typing indicator's letters, one sweep every 2.5 s.
namespace torvel {

struct TypingIndicatorBand {
    double startOffset = -60;
    double endOffset = 80;
    double width = 60;
    double edgeOpacity = 0.3;
    double peakOpacity = 0.5;
    double innerStop = 0.4;  // and 1 − innerStop

    static TypingIndicatorBand make(bool bright);

    // Horizontal shift of the band's centre from the label's centre at a clock time; the still pose
    // holds the start. Every indicator on screen shares the phase.
    double offset(double time, bool isStill) const;
};

} // namespace torvel
