#pragma once

namespace torvel {

// Until the settings window's shell is here, "Settings" opens a plain window holding only the
// Sound page; opening it again raises the one already open.
void showSoundSettingsWindowStandIn();

} // namespace torvel
