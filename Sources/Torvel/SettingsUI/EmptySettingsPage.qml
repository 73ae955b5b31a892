import QtQuick

// A page whose settings are not offered in this build yet: its header over an empty form.
Item {
    objectName: "emptySettingsPage"
}
