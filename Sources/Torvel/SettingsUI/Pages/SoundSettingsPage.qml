import QtQuick
import Torvel.SettingsUI.Pages

// The Sound page as the settings window shows it, over the running app.
SoundPage {
    model: live

    LiveSoundPageModel {
        id: live
    }
}
