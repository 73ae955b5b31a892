#pragma once

namespace torvel {

// The timing and travel of the panel's move to another screen: it lifts and fades out, jumps while
// invisible, then drops into place and fades in.
struct PanelScreenHopMotion {
    // Points the panel rises while fading out.
    double outgoingOffset = 18;
    // Points above its target at which the panel waits on the new screen.
    double incomingOffset = 30;
    double fadeOutDuration = 0.14;
    double incomingPauseDuration = 0.06;
    double fadeInDuration = 0.34;

    bool operator==(const PanelScreenHopMotion&) const = default;

    static const PanelScreenHopMotion& standard();

    // How a move to another screen goes.
    enum class Path {
        // Rebuilt on the new screen at once; the panel keeps its alpha (it stays transparent when
        // hidden by rule).
        rebuildInPlace,
        // Rebuilt at once and made fully opaque: nobody sees the move, or motion is reduced.
        rebuildAndShow,
        // The three animated stages.
        animate,
    };

    static Path path(bool hasPanel, bool hiddenByRule, bool panelVisible, bool reduceMotion);
};

} // namespace torvel
