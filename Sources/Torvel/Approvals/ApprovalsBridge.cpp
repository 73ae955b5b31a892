#include "Torvel/Approvals/ApprovalsBridge.h"

#include "TorvelCore/Approvals/QuestionOptionRows.h"

namespace torvel {

namespace {

QColor qColor(const ThemeColor& color) { return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha); }

ThemeColor themeColor(const QColor& color) {
    return ThemeColor(color.redF(), color.greenF(), color.blueF(), color.alphaF());
}

} // namespace

ApprovalsBridge::ApprovalsBridge(QObject* parent) : QObject(parent) {}

bool ApprovalsBridge::optionRowLit(bool hovering, bool nativeQuestion, bool isSelected) const {
    return QuestionOptionRows::optionRowLit(hovering, nativeQuestion, isSelected);
}

QString ApprovalsBridge::optionRowMarker(bool lit) const {
    return QString::fromStdString(QuestionOptionRows::marker(lit));
}

QString ApprovalsBridge::optionRowNumber(int index) const {
    return QString::fromStdString(QuestionOptionRows::numberText(index));
}

QColor ApprovalsBridge::optionRowFill(bool lit, const QColor& accent) const {
    return qColor(QuestionOptionRows::optionRowLook(lit, themeColor(accent)).fill);
}

QColor ApprovalsBridge::optionRowBorder(bool lit, const QColor& accent) const {
    return qColor(QuestionOptionRows::optionRowLook(lit, themeColor(accent)).border);
}

double ApprovalsBridge::optionRowLabelOpacity(bool lit) const {
    return QuestionOptionRows::optionRowLook(lit, ThemeColor()).labelOpacity;
}

bool ApprovalsBridge::optionRowSelectedTrait(bool nativeQuestion, bool isSelected) const {
    return QuestionOptionRows::carriesSelectedTrait(nativeQuestion, isSelected);
}

QColor ApprovalsBridge::checkRowFill(bool checked, bool hovering, const QColor& accent) const {
    return qColor(QuestionOptionRows::multiSelectRowLook(checked, hovering, themeColor(accent)).fill);
}

QColor ApprovalsBridge::checkRowBorder(bool checked, bool hovering, const QColor& accent) const {
    return qColor(QuestionOptionRows::multiSelectRowLook(checked, hovering, themeColor(accent)).border);
}

double ApprovalsBridge::checkRowLabelOpacity(bool checked, bool hovering) const {
    return QuestionOptionRows::multiSelectRowLook(checked, hovering, ThemeColor()).labelOpacity;
}

} // namespace torvel
