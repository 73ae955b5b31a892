#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

namespace torvel {

// The state behind a text that blurs out and back in when its content changes. The view draws
// `displayed` blurred by `blur`, animating towards each new `blur` over `blurDuration`.
//
// A change blurs the old text, swaps it 0.06 s later and sharpens the new one. Each accepted change
// takes a fresh generation token; a swap runs only while its token is still the latest, so of several
// quick changes only the last one swaps; a change back to the text on screen retires the pending swap.
// Main thread only.
class MorphTextModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ textForViews WRITE setTextFromViews NOTIFY textChanged)
    Q_PROPERTY(QString displayed READ displayedForViews NOTIFY displayedChanged)
    Q_PROPERTY(double blur READ blur NOTIFY blurChanged)
    Q_PROPERTY(double blurDuration READ blurDuration NOTIFY blurChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)

public:
    // Runs `work` once `delaySeconds` have passed.
    using Schedule = std::function<void(double delaySeconds, std::function<void()> work)>;

    static constexpr double blurInDuration = 0.1;
    static constexpr double swapPause = 0.06;
    static constexpr double blurOutDuration = 0.15;

    // The text shows as it is from the start, without a morph.
    explicit MorphTextModel(std::string text = {}, QObject* parent = nullptr);

    const std::string& text() const { return target; }
    void setText(const std::string& text);
    const std::string& displayed() const { return shown; }
    // 0 sharp, 1 fully blurred: the value the view is animating to.
    double blur() const { return blurValue; }
    // Seconds of the ease-out towards `blur`; 0 means at once.
    double blurDuration() const { return blurSeconds; }
    std::uint64_t generation() const { return generationValue; }
    bool reduceMotion() const { return reducedMotion; }
    void setReduceMotion(bool reduce);

    static double blurRadius(double blur) { return 4 * blur; }
    static double opacity(double blur) { return 1 - 0.15 * blur; }
    // The same for a view animating its blur on the way to `blur`.
    Q_INVOKABLE double radiusFor(double blur) const { return blurRadius(blur); }
    Q_INVOKABLE double opacityFor(double blur) const { return opacity(blur); }
    // The first text a view shows: on screen at once, with no morph from nothing.
    Q_INVOKABLE void showAtOnce(const QString& text);

    // Replaceable, so tests can run the pause on their own clock.
    Schedule schedule;

Q_SIGNALS:
    void textChanged();
    void displayedChanged();
    void blurChanged();
    void reduceMotionChanged();

private:
    void setBlur(double blur, double duration);
    void setDisplayed(const std::string& text);
    QString textForViews() const { return QString::fromStdString(target); }
    void setTextFromViews(const QString& text) { setText(text.toStdString()); }
    QString displayedForViews() const { return QString::fromStdString(shown); }

    std::string target;
    std::string shown;
    double blurValue = 0;
    double blurSeconds = 0;
    std::uint64_t generationValue = 0;
    bool swapPending = false;
    bool reducedMotion = false;
};

} // namespace torvel
