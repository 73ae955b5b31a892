#pragma once

#include "TorvelCore/Presentation/MotionPreferenceRule.h"

#include <QObject>

#include <functional>

namespace torvel {

// Whether the views drop their movement: one answer for every view of the app, from the app's
// variable or the desktop's animation switch (`MotionPreferenceRule`). Main thread only.
class MotionPreference : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)

public:
    using Read = std::function<MotionPreferenceRule::Sources()>;

    explicit MotionPreference(Read read, QObject* parent = nullptr);

    // The process's preference, read from the live environment and files.
    static MotionPreference& shared();
    // TORVEL_REDUCE_MOTION and the toolkit files under $XDG_CONFIG_HOME (else ~/.config).
    static MotionPreferenceRule::Sources liveSources();

    bool reduceMotion() const { return reduced; }
    // Reads the sources again; a changed answer is announced.
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void reduceMotionChanged();

private:
    Read read;
    bool reduced = false;
};

} // namespace torvel
