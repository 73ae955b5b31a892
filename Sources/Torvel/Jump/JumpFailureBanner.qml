import QtQuick
import Torvel.Jump

// Why the last jump to a card's session failed, until the user dismisses it or a jump lands.
Item {
    id: banner
    objectName: "jumpFailureBanner"

    required property JumpFailureBannerModel model

    visible: model.shown
    opacity: model.shown ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 150 } }
    implicitWidth: parent ? parent.width : 240
    implicitHeight: visible ? row.implicitHeight + 12 : 0

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: Qt.rgba(banner.model.needsYou.r, banner.model.needsYou.g, banner.model.needsYou.b, 0.10)
        border.width: 1
        border.color: Qt.rgba(banner.model.needsYou.r, banner.model.needsYou.g, banner.model.needsYou.b, 0.35)
    }

    // A tap beside the controls must not reach the card underneath, which would jump again.
    MouseArea {
        anchors.fill: parent
    }

    Row {
        id: row
        x: 8
        y: 6
        width: banner.width - 16
        spacing: 6

        Text {
            id: glyph
            objectName: "jumpFailureGlyph"
            text: "!"
            textFormat: Text.PlainText
            font.family: "monospace"
            font.pixelSize: banner.model.fontSize
            font.bold: true
            color: banner.model.needsYou
        }

        Text {
            objectName: "jumpFailureSentence"
            width: row.width - glyph.width - dismiss.width - 2 * row.spacing - 4
            text: banner.model.sentence
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: "monospace"
            font.pixelSize: banner.model.smallSize
            color: Qt.rgba(1, 1, 1, 0.82)
        }

        Item {
            id: dismiss
            objectName: "jumpFailureDismiss"
            width: cross.implicitWidth + 4
            height: cross.implicitHeight + 4
            Accessible.role: Accessible.Button
            Accessible.name: banner.model.dismissLabel
            Accessible.onPressAction: banner.model.dismiss()

            Text {
                id: cross
                x: 2
                y: 2
                text: "x"
                textFormat: Text.PlainText
                font.family: "monospace"
                font.pixelSize: banner.model.smallSize
                font.bold: true
                color: Qt.rgba(1, 1, 1, 0.45)
            }
            MouseArea {
                anchors.fill: parent
                onClicked: banner.model.dismiss()
            }
        }
    }
}
