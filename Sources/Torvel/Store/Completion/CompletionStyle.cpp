/*
 * Derives the completion style from two settings keys, trying the string key first.
 */
#include "Torvel/Store/Completion/CompletionStyle.h"

#include "TorvelCore/Settings/UserDefaults.h"

namespace torvel {

CompletionStyle completionStyle(const UserDefaults& defaults) {
    const std::optional<std::string> style = defaults.stringForKey("completionNotificationStyle");
    if (style == "expand") return CompletionStyle::expand;
    if (style == "glance") return CompletionStyle::glance;
    if (style == "off") return CompletionStyle::off;
    // objectForKey tells an unset switch from one stored as false, so an unset switch falls
    // through to expand. An unrecognised style string also ends up here.
    if (defaults.objectForKey("autoExpandOnCompletion") && !defaults.boolForKey("autoExpandOnCompletion")) {
        return CompletionStyle::off;
    }
    return CompletionStyle::expand;
}

} // namespace torvel
