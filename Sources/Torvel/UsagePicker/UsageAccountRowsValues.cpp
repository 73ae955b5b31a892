/*
 * Turns one account's meter into the map of plain values that its settings rows draw. The used or
 * remaining frame is chosen first and given to both the presentation and the meter display, so the
 * two describe a figure the same way. The window, token and note lists are then filled in turn and
 * returned together.
 */
#include "Torvel/UsagePicker/UsageAccountRowsValues.h"

#include "Torvel/L10n/L10n.h"
#include "Torvel/L10n/L10nPanelStrings.h"
#include "Torvel/UsagePanel/UsageHeaderFont.h"
#include "Torvel/UsagePanel/UsagePanelValues.h"
#include "TorvelCore/AccountUsage/Display/AccountMeterDisplay.h"
#include "TorvelCore/UsagePicker/UsageSection.h"
#include "TorvelCore/UsagePicker/UsageSettingsPresentation.h"

#include <QStringList>
#include <QVariantList>

namespace torvel::UsageAccountRowsValues {

namespace {

QString word(std::string_view key) { return QString::fromStdString(L10n::shared()[key]); }

} // namespace

QVariantMap make(const AccountMeter& meter, TimePoint now, const UsageTimeContext& context, bool usageShowsUsed,
                 bool bridgeOn) {
    const L10nPanelStrings strings;
    const UsageDisplayValue frame = usageShowsUsed ? UsageDisplayValue::used : UsageDisplayValue::remaining;
    const UsageSettingsPresentation presentation = UsageSettingsPresentation::make(meter, now, strings, context, frame);
    // The rings' colours and figure placement come with the panel's window values.
    const AccountMeterDisplay display = AccountMeterDisplay::make(meter, now, strings, frame, false, false, context);
    QVariantList windows;
    for (const UsageWindowDisplay& window : presentation.windows) {
        // Each row combines both objects: the presentation picks the windows and their order, and
        // the display supplies the rest of the drawing values.
        windows.push_back(UsagePanelValues::window(display, window, strings, UsageHeaderFont::shared()));
    }
    QVariantList tokens;
    if (presentation.showsTokens) {
        const QString subtitle = word("usage_in_out");
        // Pairs hold pointers, so the totals are not copied, and the five-hour row comes before
        // today's.
        for (const auto& [key, totals] : {std::pair{"usage_five_hours", &meter.fiveHourTokens},
                                          std::pair{"usage_today", &meter.todayTokens}}) {
            tokens.push_back(QVariantMap{{"title", word(key)},
                                         {"subtitle", subtitle},
                                         {"value", QString::fromStdString(UsageSettingsPresentation::tokenText(*totals))}});
        }
    }
    QStringList notes;
    // The order here is the order on screen: age, sign-in, checks off. An unset caption adds no
    // entry, so a meter with only a sign-in caption gives a list of one.
    for (const std::optional<std::string>* note :
         {&presentation.ageCaption, &presentation.signInCaption, &presentation.checksOffCaption}) {
        if (*note) notes.push_back(QString::fromStdString(**note));
    }
    return {{"windows", windows},
            {"limitsAbsent", windows.isEmpty() ? word(UsageSection::limitsAbsentKey(meter, bridgeOn)) : QString()},
            {"tokens", tokens},
            {"notes", notes}};
}

} // namespace torvel::UsageAccountRowsValues
