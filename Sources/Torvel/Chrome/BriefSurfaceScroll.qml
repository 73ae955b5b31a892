import QtQuick

// An ask card in a scroll area at most `viewport` points high, as tall as the card when it is
// shorter; the card's natural height is reported so the panel can budget for it. The content
// bounces only when it is larger than the area.
Flickable {
    id: scroll
    objectName: "briefSurfaceScroll"

    property real viewport: 0
    default property alias content: holder.data

    signal naturalHeight(real height)

    implicitWidth: holder.implicitWidth
    implicitHeight: Math.min(holder.implicitHeight, viewport)
    height: implicitHeight
    contentWidth: width
    contentHeight: holder.implicitHeight
    clip: true
    interactive: contentHeight > height
    boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds

    Item {
        id: holder
        objectName: "briefSurfaceContent"
        width: scroll.width
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height

        PanelNaturalHeight {
            measured: holder
            onReport: (height) => scroll.naturalHeight(height)
        }
    }
}
