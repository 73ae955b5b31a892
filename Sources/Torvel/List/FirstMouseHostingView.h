#pragma once

#include "Torvel/List/DocumentRemark.h"

#include <QQuickItem>
#include <QtQml/qqml.h>

namespace torvel {

// The document of a thin scroll view. A press anywhere in it reaches its content even while its
// window is not active, and makes the window the active one where the window takes focus at all:
// the panel's window never does, so the user's terminal keeps the keyboard. Requests to lay the
// document out again pass through the process-wide fuse; the layout they ask for runs once, in
// the next turn or the window's polish phase before it.
class FirstMouseHostingView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // True from a request the fuse admitted until its layout ran. Setting it true is the request;
    // setting it false drops a layout that has not run yet.
    Q_PROPERTY(bool needsUpdateConstraints READ needsUpdateConstraints WRITE setNeedsUpdateConstraints NOTIFY
                   needsUpdateConstraintsChanged)

public:
    explicit FirstMouseHostingView(QQuickItem* parent = nullptr);

    bool needsUpdateConstraints() const { return owed; }
    void setNeedsUpdateConstraints(bool needs);
    // A refused request waits for its replay.
    bool remarkParked() const { return remark.remarkParked(); }
    // Whether a press may make the window the active one: not a window that takes no focus.
    static bool makesKeyOnPress(const QWindow* window);

Q_SIGNALS:
    void needsUpdateConstraintsChanged();
    // The layout a request asked for is due now.
    void updateConstraints();

protected:
    bool childMouseEventFilter(QQuickItem* item, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void updatePolish() override;

private:
    void mark();
    void runOwedPass();
    void pressed();
    void setOwed(bool value);

    bool owed = false;
    DocumentRemark remark;
};

} // namespace torvel
