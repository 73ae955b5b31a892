/*
 * Maps the view's kind names to window kinds and passes them to the pointer state, announcing a
 * change only when there is one.
 */
#include "Torvel/UsagePicker/UsageBlockPointer.h"

namespace torvel {

namespace {

std::optional<UsageWindowKind> kindNamed(const QString& kind) { return fromRaw<UsageWindowKind>(kind.toStdString()); }

} // namespace

QString UsageBlockPointer::over() const {
    return pointer.over ? QString::fromUtf8(rawValue(*pointer.over).data()) : QString();
}

void UsageBlockPointer::enter(const QString& kind) {
    const auto named = kindNamed(kind);
    // An unknown name is ignored, and entering the same block again emits nothing.
    if (!named || pointer.over == named) return;
    pointer.enter(*named);
    Q_EMIT overChanged();
}

void UsageBlockPointer::leave(const QString& kind) {
    const auto named = kindNamed(kind);
    if (!named) return;
    // The pointer's own rules decide what a leave changes, so the signal depends on comparing
    // before and after.
    const auto before = pointer.over;
    pointer.leave(*named);
    if (pointer.over != before) Q_EMIT overChanged();
}

bool UsageBlockPointer::hovered(const QString& kind, bool open) const {
    const auto named = kindNamed(kind);
    return named && pointer.hovered(*named, open);
}

} // namespace torvel
