pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Torvel.Card.Painting
import Torvel.SettingsUI

// The settings' Sound page: the master switch, the volume, one row per sound and the start-up
// jingle. Every rule is the model's; this file lays it out.
Item {
    id: page
    required property SoundPageModel model

    implicitWidth: 520
    implicitHeight: column.implicitHeight + 40

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 20
        spacing: 14

        Switch {
            objectName: "enableSoundSwitch"
            text: page.model.enableSoundText
            checked: page.model.soundEnabled
            onToggled: page.model.soundEnabled = checked
        }

        RowLayout {
            objectName: "volumeLine"
            visible: page.model.soundEnabled
            spacing: 8
            Text {
                text: page.model.volumeLabel
                textFormat: Text.PlainText
                font.pixelSize: 13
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

        ColumnLayout {
            objectName: "sessionsSection"
            visible: page.model.soundEnabled
            Layout.fillWidth: true
            spacing: 8
            Text {
                text: page.model.sessionsHeader
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.bold: true
                color: SettingsInk.caption
            }
            Repeater {
                model: page.model.sessionRows
                delegate: SoundEventRow {
                    required property SoundEventRowModel modelData
                    Layout.fillWidth: true
                    sound: modelData
                    seatWidth: startupPicker.implicitWidth
                }
            }
        }

        ColumnLayout {
            objectName: "interactionSection"
            visible: page.model.soundEnabled
            Layout.fillWidth: true
            spacing: 8
            Text {
                text: page.model.interactionHeader
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.bold: true
                color: SettingsInk.caption
            }
            SoundEventRow {
                Layout.fillWidth: true
                sound: page.model.approvalRow as SoundEventRowModel
                seatWidth: startupPicker.implicitWidth
            }
            SettingsFootnote {
                objectName: "appsNote"
                Layout.fillWidth: true
                text: page.model.appsNote
            }
        }

        ColumnLayout {
            objectName: "systemSection"
            visible: page.model.soundEnabled
            Layout.fillWidth: true
            spacing: 8
            Text {
                text: page.model.systemHeader
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.bold: true
                color: SettingsInk.caption
            }
            SoundEventRow {
                Layout.fillWidth: true
                sound: page.model.bootRow as SoundEventRowModel
                seatWidth: startupPicker.implicitWidth
                ComboBox {
                    id: startupPicker
                    objectName: "startupPicker"
                    implicitContentWidthPolicy: ComboBox.WidestText
                    model: page.model.startupChoices
                    currentIndex: page.model.startupIndex
                    Accessible.name: page.model.startupTitle
                    onActivated: index => page.model.pickStartup(index)
                }
            }
            SettingsFootnote {
                objectName: "bootCustomNote"
                Layout.fillWidth: true
                visible: page.model.bootCustomNoteShown
                text: page.model.bootCustomNote
            }
        }

        Item { Layout.fillHeight: true }
    }
}
