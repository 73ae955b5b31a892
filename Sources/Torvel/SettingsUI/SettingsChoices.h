#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace torvel::SettingsChoices {

// One option of a settings picker, in the form every picker reads: {value, label}.
QVariantMap choice(const QVariant& value, const QString& label);

// The position of the option whose value equals `value` (numbers by value, whatever their
// type; anything else by its text), or -1 when none does.
int indexOf(const QVariantList& choices, const QVariant& value);

} // namespace torvel::SettingsChoices
