#pragma once

#include <QObject>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// moc reads this header as C++17 and cannot parse the comparison headers the identifier brings in.
#ifndef Q_MOC_RUN
#include "TorvelCore/Support/UUID.h"
#endif

namespace torvel {

// The panel's own tooltips: one bubble at a time, shown half a second after the pointer comes to rest
// on a site and removed the moment it leaves. Main thread only.
class PanelTooltipCenter : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasCurrent READ hasCurrent NOTIFY currentChanged)
    Q_PROPERTY(QString currentText READ currentText NOTIFY currentChanged)
    Q_PROPERTY(QRectF currentAnchor READ currentAnchor NOTIFY currentChanged)
    // A number, or undefined for a bubble that keeps its text on one line.
    Q_PROPERTY(QVariant maximumWidth READ maximumWidthForViews NOTIFY maximumWidthChanged)

public:
    struct Tooltip {
        std::string text;
        // In the panel's coordinates: top-left origin of the window's content, y downward.
        QRectF anchor;

        bool operator==(const Tooltip&) const = default;
    };

    // Runs `work` once `delaySeconds` have passed.
    using Schedule = std::function<void(double delaySeconds, std::function<void()> work)>;

    static constexpr double showDelay = 0.5;
    // The name of the space in which anchors are measured.
    static constexpr std::string_view coordinateSpace = "torvelPanel";

    // The panel's instance, created on first use. A host may keep its own instance beside it.
    static PanelTooltipCenter& shared();

    // Schedules on the main event loop; the work is dropped with the centre.
    explicit PanelTooltipCenter(QObject* parent = nullptr);

    const std::optional<Tooltip>& current() const { return currentValue; }
    const std::optional<double>& maximumWidth() const { return maximumWidthValue; }
    const std::optional<UUID>& hoveredSite() const { return hoveredSiteValue; }

    // An exit dismisses only the site that is hovered. An entry replaces whatever show was pending; a
    // blank text shows nothing and hides the shown bubble at once.
    void hover(const UUID& site, const std::string& text, const QRectF& anchor, bool entered,
               std::optional<double> maximumWidth = std::nullopt);
    // Forgets the hovered site, drops a pending show and hides the bubble. The width limit stays until
    // the next show sets it.
    Q_INVOKABLE void dismiss();

    // Replaceable, so tests can run the delay on their own clock.
    Schedule schedule;

Q_SIGNALS:
    void currentChanged();
    void maximumWidthChanged();

private:
    void setCurrent(std::optional<Tooltip> tooltip);
    void cancelPending();
    bool hasCurrent() const { return currentValue.has_value(); }
    QString currentText() const;
    QRectF currentAnchor() const;
    QVariant maximumWidthForViews() const;

    std::optional<Tooltip> currentValue;
    std::optional<double> maximumWidthValue;
    std::optional<UUID> hoveredSiteValue;
    // Set when the pending show is cancelled; the scheduled work checks it before it shows anything.
    std::shared_ptr<bool> pendingCancelled;
};

} // namespace torvel
