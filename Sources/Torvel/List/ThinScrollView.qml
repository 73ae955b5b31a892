import QtQuick
import Torvel.Chrome
import Torvel.List

// A scrolling region whose height follows its content up to `maxHeight`, with a thin overlay
// indicator that draws no track. The content is laid out at the region's width.
Flickable {
    id: scroller

    property real maxHeight: 100000
    // Becomes the region's object name, so tests and tools can find it.
    property string role: ""
    // The ground the region stands on: while content continues below, the region's foot fades
    // into it, so a scrolled region never ends on a sliced row. Transparent draws no fade.
    property color fadeGround: "transparent"
    default property alias content: document.data
    readonly property real documentHeight: document.childrenRect.height

    // Asks for the content to be laid out again; `updateConstraints` says when. The requests of
    // one turn are limited, and a refused one comes once in a later turn.
    function remark() { document.needsUpdateConstraints = true }
    signal updateConstraints()

    objectName: role
    implicitHeight: Math.min(documentHeight, maxHeight)
    contentWidth: width
    contentHeight: documentHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    interactive: documentHeight > height

    FirstMouseHostingView {
        id: document
        width: scroller.width
        height: scroller.documentHeight
        onUpdateConstraints: scroller.updateConstraints()
    }

    Rectangle {
        objectName: "thinScrollFade"
        parent: scroller
        visible: scroller.fadeGround.a > 0 && scroller.contentY + scroller.height < scroller.contentHeight - 0.5
        y: scroller.height - height
        width: scroller.width
        height: Math.min(24, scroller.height)
        // Solid over its last rows, where the region's square corners would show.
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(scroller.fadeGround.r, scroller.fadeGround.g, scroller.fadeGround.b, 0) }
            GradientStop { position: 0.75; color: scroller.fadeGround }
            GradientStop { position: 1; color: scroller.fadeGround }
        }
    }

    Rectangle {
        objectName: "thinScroller"
        visible: scroller.interactive
        parent: scroller
        x: scroller.width - width - 2
        y: scroller.visibleArea.yPosition * scroller.height
        width: 3
        height: Math.max(12, scroller.visibleArea.heightRatio * scroller.height)
        radius: 1.5
        color: ChromeBridge.color("textTertiary")
        opacity: scroller.moving ? 0.8 : 0.35
    }
}
