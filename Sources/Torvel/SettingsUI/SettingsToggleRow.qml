import QtQuick
import QtQuick.Controls
import Torvel.Card.Painting
import Torvel.SettingsUI

// A switch with its title and, beneath, an optional description. Bound to one user-default key,
// or driven by `isOn` and `toggled` when `key` is empty. A setting this computer has nothing
// behind is greyed and shown off.
Item {
    id: row

    property string title
    property string description
    property string key
    property bool isOn: false
    property bool available: bound.hasSource
    // Drawn left of the title, centred on it, when given.
    property Component leading: null
    signal toggled(bool isOn)

    objectName: "settingsToggle_" + (row.key.length > 0 ? row.key : row.title)
    implicitHeight: Math.max(labels.implicitHeight, toggle.implicitHeight, leadingItem.implicitHeight)
    enabled: row.available

    SettingsValue {
        id: bound
        settings: UserSettings
        key: row.key
    }

    Loader {
        id: leadingItem
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: row.leading
    }

    Column {
        id: labels
        anchors.left: leadingItem.right
        anchors.leftMargin: row.leading ? 12 : 0
        anchors.right: toggle.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            objectName: "settingsToggleTitle"
            width: labels.width
            text: row.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: palette.windowText
        }

        Text {
            id: descriptionText
            objectName: "settingsToggleDescription"
            // A mark no shipped face draws is drawn as the app's own symbol, inline.
            readonly property bool marked: InlineSymbols.holdsSymbols(row.description)
            width: labels.width
            visible: row.description.length > 0
            text: marked ? InlineSymbols.styled(row.description, descriptionText.color, descriptionText.font.pixelSize)
                         : row.description
            textFormat: marked ? Text.StyledText : Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: SettingsInk.caption
            Accessible.name: row.description
        }
    }

    SettingsSwitch {
        id: toggle
        objectName: "settingsToggleSwitch"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        checked: row.available && (row.key.length > 0 ? bound.value === true : row.isOn)
        Accessible.name: row.title
        onToggled: {
            if (row.key.length > 0)
                bound.value = checked
            else
                row.toggled(checked)
            checked = Qt.binding(() => row.available && (row.key.length > 0 ? bound.value === true : row.isOn))
        }
    }
}
