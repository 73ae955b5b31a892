/*
 * Keeps the hovered site, one pending show and the shown bubble in step. An entry cancels the
 * earlier pending show and schedules its own; when the delay ends, the work checks that it is
 * still wanted before it publishes the width limit and the bubble. Changes to the bubble go
 * through setCurrent, which signals only real differences.
 */
#include "Torvel/Chrome/Tooltips/PanelTooltipCenter.h"

#include "TorvelCore/Text/Text.h"

#include <QPointer>
#include <QTimer>

#include <cmath>

namespace torvel {

PanelTooltipCenter& PanelTooltipCenter::shared() {
    // Never deleted, so no destructor runs for it at program exit.
    static PanelTooltipCenter* const instance = new PanelTooltipCenter();
    return *instance;
}

PanelTooltipCenter::PanelTooltipCenter(QObject* parent) : QObject(parent) {
    schedule = [this](double delaySeconds, std::function<void()> work) {
        // Passing this as the timer's context drops the work if the centre is destroyed first.
        QTimer::singleShot(static_cast<int>(std::lround(delaySeconds * 1000)), this, std::move(work));
    };
}

void PanelTooltipCenter::hover(const UUID& site, const std::string& text, const QRectF& anchor, bool entered,
                               std::optional<double> maximumWidth) {
    if (!entered) {
        // A late exit from a site the pointer has already left must not take another site's bubble.
        if (hoveredSiteValue == site) dismiss();
        return;
    }
    // Comes before the blank check, so that an entry with blank text also stops an earlier show
    // from appearing later.
    cancelPending();
    if (Text::isBlank(text)) {
        hoveredSiteValue.reset();
        setCurrent(std::nullopt);
        return;
    }
    hoveredSiteValue = site;
    // Each show gets its own flag, so cancelling an old one cannot affect the one that replaces
    // it.
    auto cancelled = std::make_shared<bool>(false);
    pendingCancelled = cancelled;
    // A replaced schedule may hold the work longer than the centre lives, so the work cannot rely
    // on a plain pointer.
    QPointer<PanelTooltipCenter> weakCenter(this);
    Tooltip tooltip{text, anchor};
    schedule(showDelay, [weakCenter, cancelled, site, tooltip = std::move(tooltip), maximumWidth] {
        if (*cancelled || !weakCenter) return;
        PanelTooltipCenter& center = *weakCenter;
        if (center.hoveredSiteValue != site) return;
        center.pendingCancelled.reset();
        // The limit is set before the bubble, so views told of the new text already read the width
        // that belongs to it.
        if (center.maximumWidthValue != maximumWidth) {
            center.maximumWidthValue = maximumWidth;
            Q_EMIT center.maximumWidthChanged();
        }
        center.setCurrent(tooltip);
    });
}

void PanelTooltipCenter::dismiss() {
    hoveredSiteValue.reset();
    cancelPending();
    setCurrent(std::nullopt);
}

void PanelTooltipCenter::setCurrent(std::optional<Tooltip> tooltip) {
    if (currentValue == tooltip) return;
    currentValue = std::move(tooltip);
    Q_EMIT currentChanged();
}

// The work itself stays scheduled; it shares this flag and returns early once the flag is true.
void PanelTooltipCenter::cancelPending() {
    if (pendingCancelled) *pendingCancelled = true;
    pendingCancelled.reset();
}

QString PanelTooltipCenter::currentText() const {
    return currentValue ? QString::fromStdString(currentValue->text) : QString();
}

QRectF PanelTooltipCenter::currentAnchor() const { return currentValue ? currentValue->anchor : QRectF(); }

QVariant PanelTooltipCenter::maximumWidthForViews() const {
    return maximumWidthValue ? QVariant(*maximumWidthValue) : QVariant();
}

} // namespace torvel
