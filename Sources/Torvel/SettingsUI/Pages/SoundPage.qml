pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Torvel.Card.Painting
import Torvel.SettingsUI

// The settings' Sound page: the master switch, the volume, one row per sound and the start-up
// jingle, in the sections every page draws. Every rule is the model's; this file lays it out.
Flickable {
    id: page
    objectName: "soundPage"
    required property SoundPageModel model

    implicitWidth: 520
    contentHeight: content.height + 24
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: content
        x: 20
        y: 12
        width: page.width - 40
        spacing: 16

        SettingsSection {
            objectName: "masterSection"
            width: content.width

            SettingsToggleRow {
                objectName: "enableSoundToggle"
                width: parent.width
                title: page.model.enableSoundText
                isOn: page.model.soundEnabled
                onToggled: isOn => page.model.soundEnabled = isOn
            }

            RowLayout {
                objectName: "volumeLine"
                width: parent.width
                visible: page.model.soundEnabled
                spacing: 8
                Text {
                    text: page.model.volumeLabel
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: palette.windowText
                }
                VectorSymbol {
                    objectName: "volumeQuietSymbol"
                    implicitWidth: 10
                    implicitHeight: 10
                    name: "speaker.fill"
                    color: SettingsInk.caption
                }
                Slider {
                    objectName: "volumeSlider"
                    Layout.fillWidth: true
                    from: 0
                    to: 100
                    value: page.model.volume
                    Accessible.name: page.model.volumeLabel
                    onMoved: page.model.setSliderVolume(value)
                }
                VectorSymbol {
                    objectName: "volumeLoudSymbol"
                    implicitWidth: 10
                    implicitHeight: 10
                    name: "speaker.wave.3.fill"
                    color: SettingsInk.caption
                }
                Text {
                    objectName: "volumeValue"
                    text: page.model.volumeText
                    font.family: "monospace"
                    font.pixelSize: 12
                    color: SettingsInk.caption
                    horizontalAlignment: Text.AlignRight
                    Layout.preferredWidth: 36
                }
            }
        }

        SettingsSection {
            objectName: "sessionsSection"
            width: content.width
            visible: page.model.soundEnabled
            title: page.model.sessionsHeader

            Repeater {
                model: page.model.sessionRows
                delegate: SoundEventRow {
                    required property SoundEventRowModel modelData
                    width: parent?.width ?? 0
                    sound: modelData
                    seatWidth: startupPicker.implicitWidth
                }
            }
        }

        SettingsSection {
            objectName: "interactionSection"
            width: content.width
            visible: page.model.soundEnabled
            title: page.model.interactionHeader

            SoundEventRow {
                width: parent.width
                sound: page.model.approvalRow as SoundEventRowModel
                seatWidth: startupPicker.implicitWidth
            }
            SettingsFootnote {
                objectName: "appsNote"
                width: parent.width
                text: page.model.appsNoteShown ? page.model.appsNote : ""
            }
        }

        SettingsSection {
            objectName: "systemSection"
            width: content.width
            visible: page.model.soundEnabled
            title: page.model.systemHeader

            SoundEventRow {
                width: parent.width
                sound: page.model.bootRow as SoundEventRowModel
                seatWidth: startupPicker.implicitWidth
                SettingsComboBox {
                    id: startupPicker
                    objectName: "startupPicker"
                    // The choices are plain labels.
                    textRole: ""
                    valueRole: ""
                    model: page.model.startupChoices
                    selectedIndex: page.model.startupIndex
                    Accessible.name: page.model.startupTitle
                    onActivated: index => page.model.pickStartup(index)
                }
            }
            SettingsFootnote {
                objectName: "bootCustomNote"
                width: parent.width
                text: page.model.bootCustomNoteShown ? page.model.bootCustomNote : ""
            }
        }
    }
}
