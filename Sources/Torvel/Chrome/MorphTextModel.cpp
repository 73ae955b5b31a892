/*
 * Keeps the wanted text apart from the shown one and brings the second up to the first through a
 * blur. A change starts the blur and schedules the swap; the scheduled work checks the pending
 * flag and its token before it touches anything. Under reduced motion the swap happens at once.
 */
#include "Torvel/Chrome/MorphTextModel.h"

#include <QPointer>
#include <QTimer>

#include <cmath>

namespace torvel {

MorphTextModel::MorphTextModel(std::string text, QObject* parent)
    : QObject(parent), target(text), shown(std::move(text)) {
    schedule = [this](double delaySeconds, std::function<void()> work) {
        // With the model as context object, Qt drops the work if the model is destroyed first;
        // 0.06 s becomes 60 ms.
        QTimer::singleShot(static_cast<int>(std::lround(delaySeconds * 1000)), this, std::move(work));
    };
}

void MorphTextModel::setText(const std::string& text) {
    if (text == target) return;
    target = text;
    Q_EMIT textChanged();

    if (text == shown) {
        // Back to the text on screen before an earlier change swapped: that swap would put a text on
        // screen that is no longer wanted, so it is retired (the counter stays) and the blur clears.
        if (swapPending) {
            swapPending = false;
            setBlur(0, reducedMotion ? 0 : blurOutDuration);
        }
        return;
    }

    // Work already scheduled holds an older token, so raising the counter turns it into a no-op.
    const std::uint64_t token = ++generationValue;
    if (reducedMotion) {
        swapPending = false;
        setBlur(0, 0);
        setDisplayed(text);
        return;
    }
    swapPending = true;
    setBlur(1, blurInDuration);
    QPointer<MorphTextModel> weakSelf(this);
    schedule(swapPause, [weakSelf, token, text] {
        if (!weakSelf || !weakSelf->swapPending || weakSelf->generationValue != token) return;
        weakSelf->swapPending = false;
        weakSelf->setDisplayed(text);
        weakSelf->setBlur(0, blurOutDuration);
    });
}

void MorphTextModel::showAtOnce(const QString& text) {
    // A swap still scheduled finds the flag cleared and leaves this text alone.
    swapPending = false;
    setBlur(0, 0);
    const std::string wanted = text.toStdString();
    if (wanted != target) {
        target = wanted;
        Q_EMIT textChanged();
    }
    setDisplayed(wanted);
}

void MorphTextModel::setReduceMotion(bool reduce) {
    if (reducedMotion == reduce) return;
    reducedMotion = reduce;
    Q_EMIT reduceMotionChanged();
}

void MorphTextModel::setBlur(double blur, double duration) {
    if (blurValue == blur && blurSeconds == duration) return;
    blurValue = blur;
    blurSeconds = duration;
    Q_EMIT blurChanged();
}

void MorphTextModel::setDisplayed(const std::string& text) {
    if (shown == text) return;
    shown = text;
    Q_EMIT displayedChanged();
}

} // namespace torvel
