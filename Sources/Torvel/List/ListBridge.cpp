#include "Torvel/List/ListBridge.h"

#include "Torvel/L10n/L10n.h"
#include "TorvelCore/List/PinButtonFace.h"
#include "TorvelCore/List/ViewportGate.h"

namespace torvel {

bool ListBridge::animatesInViewport(bool enabled, double top, double height, double width, double visibleTop,
                                    double visibleHeight) const {
    return ViewportGate::animationsActive(enabled, true,
                                          ViewportGate::nearViewport(top, height, width, visibleTop, visibleHeight));
}

bool ListBridge::buildsCard(bool gated, bool built, double top, double height, double visibleTop,
                            double visibleHeight) const {
    return !gated || ViewportGate::buildsItem(built, top, height, visibleTop, visibleHeight);
}

namespace {

QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

} // namespace

QVariantMap ListBridge::pinButton(bool isPinned, bool isHovering, bool reservesSlot, bool alwaysVisible, bool compact,
                                  bool pointerInSeat) const {
    const PinButtonFace face = PinButtonFace::of(isPinned, isHovering, reservesSlot, alwaysVisible, compact, pointerInSeat);
    static constexpr std::string_view kinds[] = {"button", "quietButton", "emptySeat", "none"};
    return {{QStringLiteral("kind"), text(kinds[static_cast<int>(face.kind)])},
            {QStringLiteral("symbol"), text(face.symbol)},
            {QStringLiteral("colour"), text(face.colour)},
            {QStringLiteral("spoken"),
             face.spokenKey.empty() ? QString() : QString::fromStdString(L10n::shared()[face.spokenKey])}};
}

} // namespace torvel
