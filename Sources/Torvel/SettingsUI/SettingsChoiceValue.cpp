/*
 * Maps a stored setting to the position of its option and a picked position back to a stored
 * value; the position is worked out on each read, so a change of value or of options announces it.
 */
#include "Torvel/SettingsUI/SettingsChoiceValue.h"

#include "Torvel/SettingsUI/SettingsChoices.h"

#include <cmath>

namespace torvel {

SettingsChoiceValue::SettingsChoiceValue(QObject* parent) : SettingsValue(parent) {
    connect(this, &SettingsValue::valueChanged, this, &SettingsChoiceValue::currentIndexChanged);
}

void SettingsChoiceValue::setChoices(const QVariantList& choices) {
    if (options == choices) return;
    options = choices;
    Q_EMIT choicesChanged();
    Q_EMIT currentIndexChanged();
}

int SettingsChoiceValue::currentIndex() const { return SettingsChoices::indexOf(options, value()); }

void SettingsChoiceValue::choose(int index) {
    if (index < 0 || index >= options.size()) return;
    const QVariant chosen = options[index].toMap().value(QStringLiteral("value"));
    const double number = chosen.toDouble();
    // An option of 30.0 is stored as the integer 30, while 0.5 and the text "30" go in as they
    // are.
    const bool whole = chosen.typeId() != QMetaType::QString && chosen.canConvert<double>() && std::isfinite(number) &&
                       std::trunc(number) == number;
    if (whole)
        setInteger(static_cast<qlonglong>(number));
    else
        setValue(chosen);
}

} // namespace torvel
