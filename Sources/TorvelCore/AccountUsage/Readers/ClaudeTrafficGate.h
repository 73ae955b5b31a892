#pragma once

#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/JSON.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Whether Claude Code's non-essential traffic is off for one configuration folder, so that usage
// checks count as off there. Claude Code reads the variable from its environment and from the
// "env" object of each settings source it layers; the higher source decides.
namespace torvel::ClaudeTrafficGate {

inline constexpr std::string_view variable = "CLAUDE_CODE_DISABLE_NONESSENTIAL_TRAFFIC";
// Set to anything but the empty text, Claude Code reads its Cowork user settings instead.
inline constexpr std::string_view coworkPluginsVariable = "CLAUDE_CODE_USE_COWORK_PLUGINS";

// What one settings source says about the variable.
struct Layer {
    enum class Kind {
        value,        // the source sets it; `text` is its value coerced to text
        undefined,    // absent, or silent about it
        unreadable,   // present but not a key-value object
    };

    Kind kind = Kind::undefined;
    std::string text{};   // empty unless `value`

    static Layer value(std::string text) { return {Kind::value, std::move(text)}; }
    static Layer undefined() { return {}; }
    static Layer unreadable() { return {Kind::unreadable, {}}; }

    bool operator==(const Layer&) const = default;
};

// The seven sources that decide one folder, lowest first.
struct Layers {
    Layer inherited{};
    Layer globalConfig{};   // the "env" of the folder's ".claude.json"
    Layer user{};
    Layer project{};
    Layer local{};
    Layer flag{};
    Layer policy{};

    bool operator==(const Layers&) const = default;
};

// The sources that do not depend on the folder, which the app gathers once.
struct MachineLayers {
    Layer inherited{};
    Layer project{};
    Layer local{};
    Layer flag{};
    // Managed preferences: none exist on this platform, so always `undefined`.
    Layer mdm{};
    // The managed settings files in reading order.
    std::vector<Layer> managedFiles{};
    // Read each folder's "cowork_settings.json" instead of its "settings.json".
    bool coworkUserSettings = false;

    static MachineLayers none() { return {}; }
    // `coworkUserSettings` from the app's own `CLAUDE_CODE_USE_COWORK_PLUGINS`.
    static bool coworkUserSettingsFrom(const std::optional<std::string>& coworkPluginsValue) {
        return coworkPluginsValue && !coworkPluginsValue->empty();
    }

    bool operator==(const MachineLayers&) const = default;
};

struct Verdict {
    bool checksOff = false;
    // No unreadable source stands above the one that decided.
    bool settled = true;

    bool operator==(const Verdict&) const = default;
};

using ReadFile = std::function<std::optional<Bytes>(const std::string& path)>;

// No bytes: undefined; a JSON object: its layer; anything else: unreadable.
Layer layerOfSettingsData(const std::optional<Bytes>& settingsData);
// The variable in the object's "env" object; a JSON null counts as set.
Layer layerOfSettingsObject(const JSON& settingsObject);
// Any text, the empty one included, sets the variable.
Layer layerOfEnvironmentValue(const std::optional<std::string>& environmentValue);

// The text a settings value stands for, as Claude Code's own runtime writes it.
std::string coerced(const JSON& value);

// The managed files folded in order (a later value wins, one unreadable file spoils the fold), then
// the first of remote, managed preferences and that fold that is not undefined.
Layer policy(const Layer& remote, const Layer& mdm, const std::vector<Layer>& files);

// The highest layer that sets the variable decides; an unreadable layer above it unsettles it.
Verdict verdict(const Layers& layers);

// Reads the folder's account file (see `ClaudeConfigPaths::identityFile`), "remote-settings.json"
// and its user settings, in that order.
Verdict verdict(std::string_view forDir, std::string_view homeDir, const MachineLayers& machine, const ReadFile& readFile,
                const ClaudeConfigPaths::LastWrite& lastWrite);
// The same with the account file already read: `identityRead` says whether any bytes came.
Verdict verdict(std::string_view forDir, const std::optional<JSON>& identityObject, bool identityRead,
                const MachineLayers& machine, const ReadFile& readFile);

} // namespace torvel::ClaudeTrafficGate
