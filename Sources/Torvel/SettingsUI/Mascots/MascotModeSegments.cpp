#include "Torvel/SettingsUI/Mascots/MascotModeSegments.h"

namespace torvel {

MascotModeSegments::MascotModeSegments(QObject* parent) : QObject(parent) {}

void MascotModeSegments::setTitles(const QStringList& titles) {
    if (titles == segmentTitles) return;
    segmentTitles = titles;
    Q_EMIT titlesChanged();
}

void MascotModeSegments::setSelectedIndex(int index) {
    if (index != selected) {
        selected = index;
        Q_EMIT selectedIndexChanged();
    }
    show(index);
}

void MascotModeSegments::setPick(const QJSValue& function) {
    pickFunction = function;
    onPick = function.isCallable() ? std::function<bool(int)>([this](int index) {
        return pickFunction.call({QJSValue(index)}).toBool();
    })
                                   : std::function<bool(int)>();
    Q_EMIT pickChanged();
}

void MascotModeSegments::picked(int index) {
    if (index < 0 || index >= segmentTitles.size()) return;
    show(index);
    if (!onPick || !onPick(index)) show(selected);
}

void MascotModeSegments::show(int index) {
    if (index == shown) return;
    shown = index;
    Q_EMIT shownIndexChanged();
}

} // namespace torvel
