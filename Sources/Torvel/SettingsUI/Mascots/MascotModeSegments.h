#pragma once

#include <QJSValue>
#include <QObject>
#include <QStringList>

#include <functional>

namespace torvel {

// The sharing control's row of equal segments. A click shows its segment selected at once, like
// any segmented control, then asks `onPick`; a pick the owner refuses snaps the row back to the
// segment it had selected. A pick taken waits for the owner's next `selectedIndex`.
class MascotModeSegments : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList titles READ titles WRITE setTitles NOTIFY titlesChanged)
    // The owner's selection; each new one is shown.
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
    // The segment drawn selected.
    Q_PROPERTY(int shownIndex READ shownIndex NOTIFY shownIndexChanged)
    // The view's way to set `onPick`: a function of the segment's index that returns whether the
    // pick was taken.
    Q_PROPERTY(QJSValue pick READ pick WRITE setPick NOTIFY pickChanged)

public:
    explicit MascotModeSegments(QObject* parent = nullptr);

    QStringList titles() const { return segmentTitles; }
    void setTitles(const QStringList& titles);
    int selectedIndex() const { return selected; }
    void setSelectedIndex(int index);
    int shownIndex() const { return shown; }
    QJSValue pick() const { return pickFunction; }
    void setPick(const QJSValue& function);

    // The user clicked segment `index`.
    Q_INVOKABLE void picked(int index);

    std::function<bool(int)> onPick;

Q_SIGNALS:
    void titlesChanged();
    void selectedIndexChanged();
    void shownIndexChanged();
    void pickChanged();

private:
    void show(int index);

    QStringList segmentTitles;
    int selected = -1;
    int shown = -1;
    QJSValue pickFunction;
};

} // namespace torvel
