#pragma once

#include "Torvel/Panel/Island/HapticPerformer.h"
#include "Torvel/Panel/Island/NotchHoverClock.h"
#include "Torvel/Panel/Island/NotchHoverPhase.h"
#include "Torvel/Panel/Island/NotchHoverSurroundings.h"
#include "Torvel/Store/IslandSurface.h"
#include "TorvelCore/Support/Time.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace torvel {

class AppState;

// When the island opens under a resting pointer, folds after it leaves, opens on a click, and
// when an exit must be ignored. It moves the store's surface between `collapsed` and
// `sessionList` and writes every decision to the store's "Hover" records. Main thread only.
class NotchHoverGate : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString phase READ phaseName NOTIFY phaseChanged)
    Q_PROPERTY(bool isHovered READ isHovered NOTIFY isHoveredChanged)
    Q_PROPERTY(bool idleHovered READ idleHovered NOTIFY idleHoveredChanged)
    // The curve the last phase change runs on, and of the last surface change the gate made.
    Q_PROPERTY(int phaseMilliseconds READ phaseMilliseconds NOTIFY phaseChanged)
    Q_PROPERTY(QString surfaceCurve READ surfaceCurve NOTIFY surfaceCurveChanged)

public:
    // What the gate reads of the root view at the moment of asking.
    struct Island {
        double notchHeight = 0;
        double openPanelWidth = 0;
        bool showBar = false;
    };

    // The source tag of the island's own hover handler.
    static constexpr std::string_view viewHoverSource = "view-hover";
    static constexpr std::string_view windowExitSource = "appkit-exit";

    NotchHoverGate(AppState& appState, std::function<Island()> island, std::unique_ptr<NotchHoverClock> clock,
                   std::unique_ptr<NotchHoverSurroundings> surroundings, std::unique_ptr<HapticPerformer> haptics,
                   QObject* parent = nullptr);
    ~NotchHoverGate() override;

    // Arrival filter: the island's continuous hover handler, `y` from the island's top edge.
    Q_INVOKABLE void hoverMoved(double y);
    Q_INVOKABLE void hoverEnded();
    // The pointer left the panel window.
    Q_INVOKABLE void pointerLeftTheWindow();

    void islandHoverGate(bool hovering, const std::string& source);
    void pointerLeftIsland(bool afterPopoverClosed);
    void armCollapseAfterExit();
    Q_INVOKABLE void openFromClick();
    Q_INVOKABLE void noteHoverOpenShown();

    NotchHoverPhase phase() const { return phaseValue; }
    QString phaseName() const;
    NotchHoverStay stay() const { return stayValue; }
    bool isHovered() const { return isHoveredValue; }
    bool idleHovered() const { return idleHoveredValue; }
    int phaseMilliseconds() const { return phaseMs; }
    QString surfaceCurve() const { return surfaceCurveValue; }
    bool timerArmed() const { return clock->armed(); }

Q_SIGNALS:
    void phaseChanged();
    void isHoveredChanged();
    void idleHoveredChanged();
    void surfaceCurveChanged();
    // The surface changed; sent before the gate's own steps, so the view resets what a new
    // surface starts without.
    void surfaceWillSettle();

private:
    void surfaceDidChange();
    void popoversDidChange();
    void cardMenusDidChange();
    // A card's or a group header's menu is open.
    bool menuOpen() const;
    // After a hold ends: the pointer is still on the panel (or the platform cannot say otherwise).
    bool pointerStaysOnPanel() const;
    // An open popover (recorded as `popoverDecision`) or card menu keeps the island open.
    bool heldOpen(const char* popoverDecision);
    void expandStep();
    void collapseStep();
    void openTheList();
    void fold();
    void cancelTimer();
    void playHaptic();
    bool isIdle() const;
    void record(const std::string& decision, bool hovering, const std::string& detail = {});
    void setPhase(NotchHoverPhase phase, int milliseconds);
    void setIsHovered(bool hovered);
    void setIdleHovered(bool hovered);
    void setSurfaceCurve(const QString& curve);
    double sinceMilliseconds(TimePoint then) const;

    AppState& appState;
    std::function<Island()> island;
    std::unique_ptr<NotchHoverClock> clock;
    std::unique_ptr<NotchHoverSurroundings> surroundings;
    std::unique_ptr<HapticPerformer> haptics;

    NotchHoverPhase phaseValue = NotchHoverPhase::collapsed;
    NotchHoverStay stayValue = NotchHoverStay::away;
    bool isHoveredValue = false;
    bool idleHoveredValue = false;
    std::optional<TimePoint> hoverOpenedAt;
    std::optional<TimePoint> hoverOpenShownAt;
    std::optional<TimePoint> hoverStayBeganAt;
    std::optional<TimePoint> hoverSlippedOffAt;
    int phaseMs = 0;
    QString surfaceCurveValue = QStringLiteral("open");

    IslandSurface lastSurface;
    bool popoversWereOpen = false;
};

} // namespace torvel
