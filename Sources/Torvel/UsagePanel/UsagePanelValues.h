#pragma once

#include "TorvelCore/AccountUsage/Display/AccountMeterDisplay.h"
#include "TorvelCore/Panel/PanelStrings.h"
#include "TorvelCore/UsagePanel/TextMeasurer.h"
#include "TorvelCore/UsagePanel/UsagePanelPresentation.h"

#include <QVariantMap>

// The usage area's values as the views read them: each display with everything its ring, bars,
// drawer and header already decided by the core's rules, so the views only place and paint.
namespace torvel::UsagePanelValues {

// One window of a display: its texts and flags, the drawer's inks and time line, the header bar's
// colours and, per palette name ("panel", "settingsDark", "settingsLight"), the ring's colours
// with their opacities applied and whether its figure fits inside.
QVariantMap window(const AccountMeterDisplay& display, const UsageWindowDisplay& window, const PanelStrings& strings,
                   const TextMeasurer& measurer);
// One account: its id, the display's texts and flags, "five" and "week" windows and the activity
// chart's bar heights and width.
QVariantMap account(const std::string& id, const AccountMeterDisplay& display, const PanelStrings& strings,
                    const TextMeasurer& measurer);
// The whole presentation: "showsPicker", "main", "rows", "orphanLine", "loginLines",
// "detailsHost", "hasContent", "detailsCandidateIDs".
QVariantMap presentation(const UsagePanelPresentation& presentation, const PanelStrings& strings,
                         const TextMeasurer& measurer);

} // namespace torvel::UsagePanelValues
