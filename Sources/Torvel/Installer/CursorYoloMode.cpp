#include "Torvel/Installer/CursorYoloMode.h"

#include "TorvelCore/Installer/ConfigInstaller+JSON.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/JSON.h"

namespace torvel::CursorYoloMode {

namespace {

// A settings file is small; anything larger is not one.
constexpr std::size_t maximumSettingsBytes = 4 * 1024 * 1024;

} // namespace

std::string settingsPath(const std::string& homeFolder) {
    return homeFolder + "/.config/Cursor/User/settings.json";
}

bool detect(const std::string& homeFolder) {
    const std::optional<Bytes> contents = FileContents::read(settingsPath(homeFolder), maximumSettingsBytes);
    if (!contents) return false;
    // Cursor's settings are JSON with comments, as VS Code's are.
    const std::optional<JSON> settings =
        JSONReading::parse(ConfigInstaller::stripJSONComments(asStringView(*contents)));
    if (!settings || !settings->is_object()) return false;
    return JSONReading::boolean(*settings, "cursor.general.yoloMode").value_or(false) ||
           JSONReading::boolean(*settings, "cursor.agent.enableYoloMode").value_or(false);
}

} // namespace torvel::CursorYoloMode
