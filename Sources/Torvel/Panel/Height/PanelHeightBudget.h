#pragma once

#include "Torvel/Panel/Height/PanelHeightLayout.h"

#include <QObject>

#include <optional>

namespace torvel {

// The height budget one panel window shares with its views: the window controller publishes the
// usable height and the top band, the views report their measured heights. Every setter stores
// an equal value silently, so a view that reports the height it already reported causes no new
// layout pass. Main thread only.
class PanelHeightBudget : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasUsable READ hasUsable NOTIFY usableChanged)
    Q_PROPERTY(double usable READ usableForViews NOTIFY usableChanged)
    Q_PROPERTY(torvel::PanelListColumn listColumn READ listColumn WRITE setListColumn NOTIFY listColumnChanged)
    Q_PROPERTY(double topChrome READ topChrome WRITE setTopChrome NOTIFY topChromeChanged)
    Q_PROPERTY(double usageNaturalHeight READ usageNaturalHeight WRITE setUsageNaturalHeight NOTIFY
                   usageNaturalHeightChanged)

public:
    explicit PanelHeightBudget(std::optional<double> usable = std::nullopt, double topChrome = 0,
                               QObject* parent = nullptr);

    // From the top of the chosen screen down to the bottom of its visible frame; none until the
    // window controller first sizes the panel.
    const std::optional<double>& usable() const { return usableValue; }
    void setUsable(std::optional<double> usable);
    bool hasUsable() const { return usableValue.has_value(); }
    double usableForViews() const { return usableValue.value_or(0); }

    double topChrome() const { return topChromeValue; }
    void setTopChrome(double topChrome);

    const PanelListColumn& listColumn() const { return listColumnValue; }
    void setListColumn(const PanelListColumn& listColumn);

    double usageNaturalHeight() const { return usageNaturalHeightValue; }
    void setUsageNaturalHeight(double height);

    // Records the usage footer's height rounded up to whole device pixels; a height that is
    // negative or not finite, or a scale that is not a positive finite number, is ignored.
    Q_INVOKABLE void reportUsageNaturalHeight(double height, double scale);

Q_SIGNALS:
    void usableChanged();
    void topChromeChanged();
    void listColumnChanged();
    void usageNaturalHeightChanged();

private:
    std::optional<double> usableValue;
    double topChromeValue = 0;
    PanelListColumn listColumnValue;
    double usageNaturalHeightValue = 0;
};

} // namespace torvel
