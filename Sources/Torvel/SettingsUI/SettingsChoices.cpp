/*
 * Builds the option maps of the pickers and finds the first option whose value matches a stored
 * one.
 */
#include "Torvel/SettingsUI/SettingsChoices.h"

namespace torvel::SettingsChoices {

namespace {

bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool same(const QVariant& option, const QVariant& value) {
    // A number matches nothing but a number: 2 equals 2.0, yet neither equals the text "2".
    if (isNumber(option) || isNumber(value))
        return isNumber(option) && isNumber(value) && option.toDouble() == value.toDouble();
    return option.toString() == value.toString();
}

} // namespace

QVariantMap choice(const QVariant& value, const QString& label) {
    return {{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}

int indexOf(const QVariantList& choices, const QVariant& value) {
    // An unset value reads as empty text, so without this it would match an option whose value is
    // empty.
    if (!value.isValid()) return -1;
    for (int index = 0; index < choices.size(); ++index)
        if (same(choices[index].toMap().value(QStringLiteral("value")), value)) return index;
    return -1;
}

} // namespace torvel::SettingsChoices
