import QtQuick
import QtQuick.Controls
import Torvel.SettingsUI

// Hours and minutes of one quiet-hours bound, stored as minutes since midnight.
Row {
    id: field
    required property NotificationsPageModel model
    property string key
    property string label
    spacing: 4

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: field.label
        textFormat: Text.PlainText
        font.pixelSize: 13
        color: palette.windowText
    }
    SpinBox {
        objectName: field.key + "_hour"
        from: 0
        to: 23
        value: field.model.quietWindow[field.key + "Hour"]
        textFromValue: (value, locale) => String(value).padStart(2, "0")
        Accessible.name: field.label
        onValueModified: field.model.setTime(field.key, value, field.model.quietWindow[field.key + "Minute"])
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: ":"
        font.pixelSize: 13
        color: palette.windowText
    }
    SpinBox {
        objectName: field.key + "_minute"
        from: 0
        to: 59
        value: field.model.quietWindow[field.key + "Minute"]
        textFromValue: (value, locale) => String(value).padStart(2, "0")
        Accessible.name: field.label
        onValueModified: field.model.setTime(field.key, field.model.quietWindow[field.key + "Hour"], value)
    }
}
