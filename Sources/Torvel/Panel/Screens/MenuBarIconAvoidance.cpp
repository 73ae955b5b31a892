/*
 * Turns a window list into the horizontal stretches of a menu bar taken up by other processes'
 * status icons. Windows pass filters for layer, owner, size, vertical band and screen, and what is
 * left is clipped to the screen. The QScreen overload converts Qt's coordinates but hands over an
 * empty list, so it finds no ranges. Merging is a separate step for the caller, as ranges come
 * back unsorted and may overlap.
 */
#include "Torvel/Panel/Screens/MenuBarIconAvoidance.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <limits>

namespace torvel::MenuBarIconAvoidance {
namespace {

bool isIntegerType(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return true;
    default: return false;
    }
}

std::optional<std::int64_t> integerValue(const QVariant& value) {
    if (!isIntegerType(value)) return std::nullopt;
    if (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong) {
        const qulonglong unsignedValue = value.toULongLong();
        // A larger value would turn negative in the cast, so it counts as no integer.
        if (unsignedValue > static_cast<qulonglong>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(unsignedValue);
    }
    return value.toLongLong();
}

std::optional<double> numberValue(const QVariant& value) {
    if (isIntegerType(value) || value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return value.toDouble();
    return std::nullopt;
}

QVariant member(const QVariantMap& map, std::string_view key) {
    return map.value(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
}

struct Bounds {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

std::optional<Bounds> boundsOf(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = value.toMap();
    const auto x = numberValue(map.value(QStringLiteral("X")));
    const auto y = numberValue(map.value(QStringLiteral("Y")));
    const auto width = numberValue(map.value(QStringLiteral("Width")));
    const auto height = numberValue(map.value(QStringLiteral("Height")));
    if (!x || !y || !width || !height) return std::nullopt;
    return Bounds{*x, *y, *width, *height};
}

// X11 desktops show other applications' status icons inside their own panel's tray, not as
// windows of a status layer, so this desktop lists none.
QVariant onScreenWindowInfo() {
    return QVariantList{};
}

} // namespace

std::vector<Range> occupiedMenuBarRanges(const ScreenFrame& on, const WindowServerView& view) {
    if (view.windowList.typeId() != QMetaType::QVariantList) return {};
    const QVariantList windows = view.windowList.toList();
    // One entry that is not a map voids the whole list instead of being skipped.
    for (const QVariant& window : windows) {
        if (window.typeId() != QMetaType::QVariantMap) return {};
    }
    if (windows.isEmpty() || !view.primaryTop) return {};

    // With thickness 0, top 900 and visibleTop 876 the bar is 24 high, and a window's top edge has
    // to lie between 875 and 901.
    const double height = std::max(view.statusBarThickness, on.top - on.visibleTop);
    const double bandBottom = on.top - height - bandSlack;
    const double bandTop = on.top + bandSlack;

    std::vector<Range> ranges;
    for (const QVariant& windowValue : windows) {
        const QVariantMap window = windowValue.toMap();
        // A missing or non-integer layer gives an empty optional, which never equals the layer
        // number, so that window is skipped too.
        if (integerValue(member(window, layerKey)) != statusIconLayer) continue;
        const auto owner = integerValue(member(window, ownerPIDKey));
        if (!owner || *owner < std::numeric_limits<std::int32_t>::min() ||
            *owner > std::numeric_limits<std::int32_t>::max() || *owner == view.ownPid)
            continue;
        const auto bounds = boundsOf(member(window, boundsKey));
        // The negated comparisons drop NaN sizes as well as zero and negative ones.
        if (!bounds || !(bounds->width > 0) || !(bounds->height > 0)) continue;
        const double windowTop = *view.primaryTop - bounds->y;
        if (!(windowTop >= bandBottom && windowTop <= bandTop)) continue;
        const double windowRight = bounds->x + bounds->width;
        // A window that only touches the screen's side edge is left out, so no zero-width range
        // arises.
        if (!(on.left < windowRight && on.right > bounds->x)) continue;
        ranges.push_back({std::max(bounds->x, on.left), std::min(windowRight, on.right)});
    }
    return ranges;
}

std::vector<Range> occupiedMenuBarRanges(const QScreen& on) {
    WindowServerView view;
    view.windowList = onScreenWindowInfo();
    view.ownPid = QCoreApplication::applicationPid();

    // Qt's y runs downward from the top of the virtual desktop; screen frames here run upward
    // from the primary screen's bottom edge, and the window list downward from its top edge.
    double primaryBottom = 0;
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        const QRect frame = primary->geometry();
        primaryBottom = frame.y() + frame.height();
        view.primaryTop = frame.height();
    }
    const QRect frame = on.geometry();
    const QRect visible = on.availableGeometry();
    // On a 1080-high primary screen at y 0 whose available area starts at y 30, top is 1080 and
    // visibleTop 1050.
    const ScreenFrame screen{static_cast<double>(frame.x()), static_cast<double>(frame.x() + frame.width()),
                             primaryBottom - frame.y(), primaryBottom - visible.y()};
    return occupiedMenuBarRanges(screen, view);
}

std::vector<Range> mergeRanges(std::vector<Range> ranges) {
    if (ranges.empty()) return {};
    // The loop below compares each range only with the last merged one, which is enough only in
    // order of lower bounds.
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const Range& left, const Range& right) { return left.lower < right.lower; });
    std::vector<Range> merged{ranges.front()};
    for (auto next = ranges.begin() + 1; next != ranges.end(); ++next) {
        Range& last = merged.back();
        // 100 to 120 and 128 to 140 join into 100 to 140, while a lower bound of 129 starts a new
        // range; the max keeps the wider upper bound when one range lies inside another.
        if (last.upper + mergeGap >= next->lower)
            last.upper = std::max(last.upper, next->upper);
        else
            merged.push_back(*next);
    }
    return merged;
}

} // namespace torvel::MenuBarIconAvoidance
