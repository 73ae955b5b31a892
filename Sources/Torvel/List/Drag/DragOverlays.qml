import QtQuick
import Torvel.List.Drag

// The three overlays over the list content while a card or a group is dragged. Each animates only
// the change that matters to it; with reduced motion nothing animates.
Item {
    id: overlays

    required property SessionListDragController controller

    CardDropHalo {
        id: halo
        objectName: "cardDropHalo"
        visible: overlays.controller.haloVisible
        x: overlays.controller.haloFrame.x
        y: overlays.controller.haloFrame.y
        width: overlays.controller.haloFrame.width
        height: overlays.controller.haloFrame.height
        hue: overlays.controller.haloColor

        Behavior on y {
            enabled: !overlays.controller.reduceMotion
            NumberAnimation { duration: 80; easing.type: Easing.OutQuad }
        }
        Behavior on height {
            enabled: !overlays.controller.reduceMotion
            NumberAnimation { duration: 80; easing.type: Easing.OutQuad }
        }
    }

    GroupDropIndicator {
        objectName: "dropLine"
        visible: overlays.controller.lineVisible
        width: overlays.width
        y: overlays.controller.lineY
        inset: overlays.controller.lineInset
        hue: overlays.controller.lineColor

        // The line glides between slots; the controller only moves it when the slot changes.
        Behavior on y {
            enabled: !overlays.controller.reduceMotion
            NumberAnimation { duration: 80; easing.type: Easing.OutQuad }
        }
    }

    DragCaption {
        objectName: "dragCaption"
        x: 12
        width: overlays.width - 24
        y: overlays.controller.captionY
        text: overlays.controller.captionText
        opacity: overlays.controller.captionText.length > 0 ? 1 : 0
        visible: opacity > 0

        Behavior on opacity {
            enabled: !overlays.controller.reduceMotion
            NumberAnimation { duration: 120; easing.type: Easing.OutQuad }
        }
        Behavior on y {
            enabled: !overlays.controller.reduceMotion
            NumberAnimation { duration: 120; easing.type: Easing.OutQuad }
        }
    }
}
