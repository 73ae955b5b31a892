#pragma once

#include <QObject>

#include <functional>

class QScreen;

namespace torvel {

// Tells whenever the desktop's screens change: one added or removed, the primary screen replaced,
// or a screen's geometry, usable area or density changed. Main thread only.
class QtScreenWatch : public QObject {
    Q_OBJECT

public:
    explicit QtScreenWatch(std::function<void()> changed, QObject* parent = nullptr);

private:
    void follow(QScreen* screen);

    std::function<void()> changed;
};

} // namespace torvel
