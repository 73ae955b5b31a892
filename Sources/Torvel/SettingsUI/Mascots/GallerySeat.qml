import QtQuick
import Torvel.SettingsUI

// The lit well a mascot preview stands on; a previewed mascot's seat glows brighter.
Item {
    id: seat

    property bool previewing: false
    default property alias content: holder.data

    implicitWidth: 40
    implicitHeight: 36
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: GalleryInk.wellFill()
        border.width: 1
        border.color: GalleryInk.wellInsetRing()
    }

    Rectangle {
        objectName: "gallerySeatGlow"
        width: 34
        height: 10
        radius: 5
        x: (seat.width - width) / 2
        y: (seat.height - height) / 2 + 11
        gradient: Gradient {
            GradientStop { position: 0; color: GalleryInk.footLight(seat.previewing ? 0.26 : 0.14) }
            GradientStop { position: 1; color: "transparent" }
        }
    }

    // The content centres itself on the seat.
    Item {
        id: holder
        anchors.fill: parent
    }
}
