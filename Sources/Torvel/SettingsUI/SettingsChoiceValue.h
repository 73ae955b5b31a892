#pragma once

#include "Torvel/SettingsUI/SettingsValue.h"

#include <QVariantList>

namespace torvel {

// One user-default key shown as a choice among {value, label} options. The option the key holds
// is told here, not looked up by the picker: a picker's own lookup runs while its options and
// roles are still arriving and then stays empty.
class SettingsChoiceValue : public SettingsValue {
    Q_OBJECT
    Q_PROPERTY(QVariantList choices READ choices WRITE setChoices NOTIFY choicesChanged)
    // -1 when the stored value is none of the options.
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)

public:
    explicit SettingsChoiceValue(QObject* parent = nullptr);

    QVariantList choices() const { return options; }
    void setChoices(const QVariantList& choices);
    int currentIndex() const;

    // Stores the option's value; a whole number stays one in the store.
    Q_INVOKABLE void choose(int index);

Q_SIGNALS:
    void choicesChanged();
    void currentIndexChanged();

private:
    QVariantList options;
};

} // namespace torvel
