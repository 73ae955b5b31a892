/*
 * Finds the format for a stored name by lowercasing both sides and trying each listed format, so
 * "TraeCLI" gives `traecli`.
 */
#include "TorvelCore/Installer/HookFormat.h"

#include "TorvelCore/Text/Text.h"

namespace torvel {

std::optional<HookFormat> hookFormatFromStorageValue(std::string_view storageValue) {
    const std::string wanted = Text::lowercased(storageValue);
    for (HookFormat format : allHookFormats) {
        if (Text::lowercased(rawValue(format)) == wanted) return format;
    }
    return std::nullopt;
}

} // namespace torvel
