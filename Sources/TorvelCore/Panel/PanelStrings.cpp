#include "TorvelCore/Panel/PanelStrings.h"

#include "TorvelCore/AccountUsage/Display/UsageCopyKey.h"
#include "TorvelCore/Panel/PanelFormat.h"

namespace torvel {

// Arguments arrive as finished text, so the locale of `meterDateLocale` changes nothing here.
std::string PanelStrings::usage(UsageCopyKey key, const std::vector<std::string>& arguments) const {
    return PanelFormat::format(UsageCopyKeys::detail::englishFormat(key), arguments);
}

} // namespace torvel
