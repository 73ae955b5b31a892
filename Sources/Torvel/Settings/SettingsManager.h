#pragma once

#include "TorvelCore/Panel/NotchHeightMode.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <cstdint>
#include <set>
#include <string>

namespace torvel {

// The app's settings model over `SettingsStore::defaults()`. Creating the shared instance registers
// the app's registered defaults; every accessor reads the store when asked and caches nothing.
// Keys whose absence means something (hot keys, migration markers) are never registered.
class SettingsManager {
public:
    // Created on first use; the start-up migrations run before that, so while they run a key's
    // presence means that it was stored.
    static SettingsManager& shared();

    // Registers the 72 registered defaults on `defaults` in one call.
    static void registerDefaults(UserDefaults& defaults);

    // Whether the app starts at login: its autostart entry is present, is ours and is not hidden.
    // Writing true writes the entry, false removes it; a failure leaves the setting as it really is.
    bool launchAtLogin() const;
    void setLaunchAtLogin(bool enabled);

    // "auto", or "screen_" followed by a screen number; "auto" when nothing is stored.
    std::string displayChoice() const;
    void setDisplayChoice(const std::string& choice);

    bool allowHorizontalDrag() const;
    void setAllowHorizontalDrag(bool allow);
    bool avoidMenuBarIcons() const;
    void setAvoidMenuBarIcons(bool avoid);
    double panelHorizontalOffset() const;
    void setPanelHorizontalOffset(double offset);
    bool hideInFullscreen() const;
    void setHideInFullscreen(bool hide);
    bool hideWhenNoSession() const;
    void setHideWhenNoSession(bool hide);
    bool collapseOnMouseLeave() const;
    void setCollapseOnMouseLeave(bool collapse);
    std::int64_t sessionTimeout() const;
    void setSessionTimeout(std::int64_t minutes);
    std::int64_t archiveRetentionHours() const;
    void setArchiveRetentionHours(std::int64_t hours);
    std::int64_t autoArchiveAfterHours() const;
    void setAutoArchiveAfterHours(std::int64_t hours);
    bool panelChipParked() const;
    void setPanelChipParked(bool shown);
    std::int64_t contentFontSize() const;
    void setContentFontSize(std::int64_t points);

    // A stored text that names no mode, or differs from one only in letter case, reads as `matchNotch`.
    NotchHeightMode notchHeightMode() const;
    void setNotchHeightMode(NotchHeightMode mode);
    double customNotchHeight() const;
    void setCustomNotchHeight(double points);

    std::int64_t maxToolHistory() const { return 20; }
    std::int64_t rotationIntervalSeconds() const { return 5; }
    bool smartSuppressIsOn() const { return true; }

    // Tools whose permission requests are allowed without asking: the comma-separated text under
    // "autoApproveTools". Empty pieces are skipped; the others are kept exactly as typed, so a name
    // written with a blank after its comma keeps the blank. Static: the hook server reads it per
    // request and it needs nothing of the instance.
    static std::set<std::string> autoApproveTools();
    // Stored as the names joined by commas, in ascending order.
    static void setAutoApproveTools(const std::set<std::string>& tools);

    std::string hiddenFoldersNoAutoApprove() const;
    std::string claudeConfigDir() const;
    void setClaudeConfigDir(const std::string& folder);

    SettingsManager(const SettingsManager&) = delete;
    SettingsManager& operator=(const SettingsManager&) = delete;

private:
    SettingsManager();
};

} // namespace torvel
