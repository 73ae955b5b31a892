/*
 * Moves the panel from one screen to another in stages, or rebuilds it at once when the motion
 * policy says so. A tween fades the window out on the old screen, the view is then rebuilt for the
 * new screen while the window is transparent, and after a pause a second tween brings it in. Each
 * stage starts the next through a weak callback. isAnimatingScreenHop stays true from the first
 * tween to the last callback, pause included, and other code reads it to hold back rebuilds and
 * further hops.
 */
#include "Torvel/Panel/Window/PanelWindowController+State.h"

#include "TorvelCore/Support/CubicBezierCurve.h"
#include "Torvel/Panel/Motion/NotchCurve.h"
#include "Torvel/Panel/Screens/PanelScreenHopFrames.h"
#include "Torvel/Panel/Screens/PanelScreenHopMotion.h"
#include "Torvel/Panel/Screens/ScreenDetector.h"

#include <cmath>

namespace torvel {

namespace {

// A fast start easing into a long settle.
constexpr CubicBezierCurve dropCurve{0.16, 1.0, 0.3, 1.0};
constexpr int frameMilliseconds = 16;

// Progress 0 gives from and 1 gives to: between 100 and 200, a progress of 0.25 gives 125.
double between(double from, double to, double progress) {
    return from + (to - from) * progress;
}

QRectF between(const QRectF& from, const QRectF& to, double progress) {
    return QRectF(between(from.x(), to.x(), progress), between(from.y(), to.y(), progress),
                  between(from.width(), to.width(), progress), between(from.height(), to.height(), progress));
}

// Moves the window's frame and alpha along a timing curve, one step per display frame, and tells
// when it has arrived. The alpha's goal is asked on every step, so a rule that hides the panel
// mid-way is followed at once.
class WindowTween : public QObject {
public:
    WindowTween(KeyablePanel& panel, QRectF from, QRectF to, std::function<double()> alphaGoal, double duration,
                CubicBezierCurve curve, std::function<void()> arrived)
        : panel(&panel), from(from), to(to), alphaFrom(panel.alpha()), alphaGoal(std::move(alphaGoal)),
          duration(duration), curve(curve), arrived(std::move(arrived)) {
        timer.setInterval(frameMilliseconds);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, this, [this] { step(); });
        clock.start();
        timer.start();
    }

private:
    void step() {
        // The panel can be destroyed while the timer still runs; the tween then just stops,
        // without calling arrived.
        if (!panel) {
            timer.stop();
            return;
        }
        const double elapsed = static_cast<double>(clock.elapsed()) / 1000.0;
        // Progress comes from the clock, not from a count of steps, so a late tick jumps ahead
        // instead of stretching the motion. With a duration of 0.2, 50 ms gives 0.25; a duration
        // of zero lands on the first tick.
        const double fraction = duration > 0 ? std::min(elapsed / duration, 1.0) : 1.0;
        const double progress = curve.progress(fraction);
        const QRectF frame = between(from, to, progress);
        panel->setGeometry(QRect(static_cast<int>(std::lround(frame.x())), static_cast<int>(std::lround(frame.y())),
                                 static_cast<int>(std::lround(frame.width())),
                                 static_cast<int>(std::lround(frame.height()))));
        // The goal may flip between ticks: halfway up from 0 the alpha is 0.5, and once the goal
        // turns 0 the next step sets 0.
        panel->setAlpha(between(alphaFrom, alphaGoal(), progress));
        if (fraction < 1) return;
        timer.stop();
        // Queued, so the timer's handler has returned before arrived runs: arrived resets
        // hopAnimation, which owns this tween and its timer. The queued call holds its own copy of
        // arrived, so what it captured outlives the tween.
        QMetaObject::invokeMethod(this, arrived, Qt::QueuedConnection);
    }

    QPointer<KeyablePanel> panel;
    QRectF from;
    QRectF to;
    double alphaFrom = 1;
    std::function<double()> alphaGoal;
    double duration = 0;
    CubicBezierCurve curve;
    std::function<void()> arrived;
    QTimer timer;
    QElapsedTimer clock;
};

} // namespace

void PanelWindowController::animateScreenHop(const PanelScreen& to, const std::string& signature) {
    Live& state = *live;
    const PanelScreenHopMotion& motion = PanelScreenHopMotion::standard();
    const bool visible = state.panel && state.panel->isVisible();
    switch (PanelScreenHopMotion::path(state.panel != nullptr, state.panel && state.panel->hiddenByRule(), visible,
                                       state.gate->reduceMotion())) {
    case PanelScreenHopMotion::Path::rebuildInPlace:
        rebuildForCurrentScreen(to);
        return;
    case PanelScreenHopMotion::Path::rebuildAndShow:
        rebuildForCurrentScreen(to);
        state.panel->setAlpha(1);
        return;
    case PanelScreenHopMotion::Path::animate:
        break;
    }

    // Stage 1: lift and fade out.
    state.isAnimatingScreenHop = true;
    // The target frame is worked out once here and handed through both later stages; the signature
    // travels with it so the jump can look the screen up again.
    const QRectF target = panelFrame(to);
    const PanelScreenHopFrames frames = PanelScreenHopFrames::make(QRectF(state.panel->geometry()), target, motion);
    state.hopAnimation = std::make_unique<WindowTween>(
        *state.panel, QRectF(state.panel->geometry()), frames.outgoing, [] { return 0.0; }, motion.fadeOutDuration,
        NotchCurve::easeInOutShape, weakly([signature, target, incoming = frames.incoming](auto& self) {
            self.hopStageJump(signature, target, incoming);
        }));
}

void PanelWindowController::hopStageJump(const std::string& signature, QRectF targetFrame, QRectF incoming) {
    Live& state = *live;
    state.hopAnimation.reset();
    // The flag must be cleared on this way out too, or later hops and rebuilds would stay blocked.
    if (!state.panel) {
        state.isAnimatingScreenHop = false;
        return;
    }
    // The target may have been unplugged meanwhile.
    const PanelScreen screen = ScreenDetector::screen(signature, screens()).value_or(chosenScreen());
    // The rebuild also places the window at its final frame, so the incoming frame has to be set
    // after it for the last stage to have a way to travel.
    rebuildForCurrentScreen(screen);
    state.panel->setAlpha(0);
    setPanelFrame(incoming);
    // The pause is kept in seconds and the timer wants whole milliseconds, so 0.05 becomes 50.
    const int pause = static_cast<int>(std::lround(PanelScreenHopMotion::standard().incomingPauseDuration * 1000));
    QTimer::singleShot(pause, live.get(), weakly([signature, targetFrame](auto& self) {
                           self.hopStageDrop(signature, targetFrame);
                       }));
}

void PanelWindowController::hopStageDrop(const std::string& signature, QRectF targetFrame) {
    Live& state = *live;
    if (!state.panel) {
        state.isAnimatingScreenHop = false;
        return;
    }
    QPointer<KeyablePanel> panel(state.panel.get());
    // Holds the panel weakly, because the tween and the closing callback both ask for the goal
    // later.
    const auto alphaGoal = [panel] { return panel && panel->hiddenByRule() ? 0.0 : 1.0; };
    state.hopAnimation = std::make_unique<WindowTween>(
        *state.panel, QRectF(state.panel->geometry()), targetFrame, alphaGoal,
        PanelScreenHopMotion::standard().fadeInDuration, dropCurve, weakly([signature, alphaGoal](auto& self) {
            Live& now = *self.live;
            now.hopAnimation.reset();
            // A hiding rule can change between the tween's last step and this queued call, so the
            // goal is asked once more.
            if (now.panel && now.panel->alpha() != alphaGoal()) now.panel->setAlpha(alphaGoal());
            now.lastChosenScreenSignature = signature;
            now.isAnimatingScreenHop = false;
            self.refreshFrameIfChanged();
        }));
}

} // namespace torvel
