#pragma once

#include "Torvel/Panel/Motion/NotchCurve.h"

#include <QRectF>

#include <optional>
#include <variant>

namespace torvel {

// How a card enters the needs-you zone: travelling from where it was drawn, fading in, or simply
// being there. Leaving is always a plain fade, whatever the arrival.
class NeedsYouArrivalForm {
public:
    enum class Kind { travel, fade, instant };

    // `from` is the card's previous frame in global coordinates.
    static NeedsYouArrivalForm travel(const QRectF& from) { return NeedsYouArrivalForm(from); }
    static NeedsYouArrivalForm fade(const NotchCurve& timing) { return NeedsYouArrivalForm(timing); }
    static NeedsYouArrivalForm instant() { return NeedsYouArrivalForm(std::monostate{}); }

    // Only arriving cards move. Under reduced motion they fade gently; a card without a previous frame
    // or inside the plate's own scroller (whose frames do not match the list's) fades in; any other
    // travels from its previous frame.
    static NeedsYouArrivalForm choose(bool arriving, bool reduceMotion, bool insidePlateScroller,
                                      const std::optional<QRectF>& previousFrame);

    Kind kind() const;
    std::optional<QRectF> source() const;
    // The timing of the insertion: the zone's move for a travel, the payload for a fade, none at once.
    std::optional<NotchCurve> insertionTiming() const;

    bool operator==(const NeedsYouArrivalForm&) const = default;

private:
    using Payload = std::variant<QRectF, NotchCurve, std::monostate>;
    explicit NeedsYouArrivalForm(Payload payload) : payload(std::move(payload)) {}

    Payload payload;
};

} // namespace torvel
