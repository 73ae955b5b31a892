import QtQuick
import Torvel.SettingsUI

// The Sound page as the settings window shows it, over the running app.
SoundPage {
    model: SoundPageModel {}
}
