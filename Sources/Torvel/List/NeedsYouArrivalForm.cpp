/*
 * Decides how a card enters the needs-you zone and answers for it from a single variant: a
 * rectangle means travel, a curve means fade, neither means instant. Kind, source and timing
 * therefore cannot disagree.
 */
#include "Torvel/List/NeedsYouArrivalForm.h"

#include "Torvel/Panel/Motion/NotchAnimation.h"

namespace torvel {

NeedsYouArrivalForm NeedsYouArrivalForm::choose(bool arriving, bool reduceMotion, bool insidePlateScroller,
                                                const std::optional<QRectF>& previousFrame) {
    // The order of the tests matters: reduced motion wins over a known frame, and a frame is
    // dereferenced only after the test for a missing one.
    if (!arriving) return instant();
    if (reduceMotion) return fade(NotchAnimation::gentleFade);
    if (insidePlateScroller || !previousFrame) return fade(NotchAnimation::needsYouMove);
    return travel(*previousFrame);
}

NeedsYouArrivalForm::Kind NeedsYouArrivalForm::kind() const {
    if (std::holds_alternative<QRectF>(payload)) return Kind::travel;
    if (std::holds_alternative<NotchCurve>(payload)) return Kind::fade;
    return Kind::instant;
}

std::optional<QRectF> NeedsYouArrivalForm::source() const {
    if (const QRectF* from = std::get_if<QRectF>(&payload)) return *from;
    return std::nullopt;
}

std::optional<NotchCurve> NeedsYouArrivalForm::insertionTiming() const {
    // A travel stores its start and no curve, so its timing is supplied here.
    if (std::holds_alternative<QRectF>(payload)) return NotchAnimation::needsYouMove;
    if (const NotchCurve* timing = std::get_if<NotchCurve>(&payload)) return *timing;
    return std::nullopt;
}

} // namespace torvel
