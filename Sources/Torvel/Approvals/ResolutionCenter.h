#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <string>

namespace torvel {

// The short after-glow of a just-resolved ask: the card stays on screen as it looked while it
// asked, warm and then cooling, for 0.3 s; when the last such card goes and nothing asks any
// more, the empty needs-you plate is held for 0.4 s and released over 0.22 s. It decides nothing
// about asks; it watches the card map. Main thread only.
class ResolutionCenter : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool plateHeld READ plateHeld NOTIFY plateHeldChanged)
    Q_PROPERTY(bool plateReleasing READ plateReleasing NOTIFY plateReleasingChanged)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY rowsChanged)

public:
    using Sessions = std::map<std::string, SessionSnapshot>;

    struct Row {
        SessionSnapshot frozen;
        bool cooled = false;
        bool operator==(const Row& other) const { return frozen.status == other.frozen.status && cooled == other.cooled; }
    };

    // A delayed step that can be called off before it runs.
    class WorkItem {
    public:
        void cancel() const { *cancelled = true; }
        bool isCancelled() const { return *cancelled; }

    private:
        std::shared_ptr<bool> cancelled = std::make_shared<bool>(false);
    };

    // Runs `work` once `delaySeconds` have passed, on a later turn of the main thread.
    using Schedule = std::function<void(double delaySeconds, std::function<void()> work)>;

    static constexpr double holdSeconds = 0.3;
    static constexpr double dropAnimationSeconds = 0.14;
    static constexpr double plateHoldSeconds = 0.4;
    static constexpr double plateReleaseSeconds = 0.22;

    // The app's one centre, made on first use and kept for the process.
    static ResolutionCenter& shared();

    // By default steps run on Qt timers and motion follows the app's `MotionPreference`.
    explicit ResolutionCenter(Schedule schedule = {}, std::function<bool()> reduceMotion = {},
                              QObject* parent = nullptr);

    // `moved` names the cards that may have changed since the last look at the same map, when
    // that is known; the others are taken as they were.
    void observe(const Sessions& sessions, const std::optional<std::set<std::string>>& moved = std::nullopt);

    std::optional<SessionSnapshot> frozen(const std::string& sessionId) const;
    bool isCooling(const std::string& sessionId) const { return rowsValue.contains(sessionId); }
    double warmth(const std::string& sessionId) const;
    Sessions coolingSnapshots() const;
    const std::map<std::string, Row>& rows() const { return rowsValue; }
    int rowCount() const { return static_cast<int>(rowsValue.size()); }

    Q_INVOKABLE bool isCoolingFor(const QString& sessionId) const { return isCooling(sessionId.toStdString()); }
    Q_INVOKABLE double warmthFor(const QString& sessionId) const { return warmth(sessionId.toStdString()); }

    void drop(const std::string& sessionId);
    void cancelEmptyPlate();
    void holdEmptyPlate();

    bool plateHeld() const { return plateHeldValue; }
    bool plateReleasing() const { return plateReleasingValue; }

    // The last step's animation, for the views' transitions: "easeOut", "easeIn" or "none".
    const QString& lastAnimation() const { return lastAnimationValue; }

Q_SIGNALS:
    void rowsChanged();
    void plateHeldChanged();
    void plateReleasingChanged();

private:
    void admit(const std::string& sessionId, const SessionSnapshot& frozen);
    // Starts `step` through the schedule unless the item is called off first or the centre goes.
    void start(const WorkItem& item, double delaySeconds, std::function<void(ResolutionCenter&)> step);
    void setPlateHeld(bool held);
    void setPlateReleasing(bool releasing);

    Schedule schedule;
    std::function<bool()> reduceMotion;
    std::map<std::string, Row> rowsValue;
    bool plateHeldValue = false;
    bool plateReleasingValue = false;
    std::map<std::string, SessionSnapshot> lastLit;
    // The map of the last look; the cards that moved say what changed only against the same map.
    const Sessions* lastObserved = nullptr;
    // The cards that asked at the last look.
    std::set<std::string> askingIds;
    std::map<std::string, WorkItem> timers;
    std::optional<WorkItem> plateTimer;
    QString lastAnimationValue = QStringLiteral("none");
};

} // namespace torvel
