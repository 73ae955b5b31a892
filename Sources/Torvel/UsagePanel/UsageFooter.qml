import QtQuick
import Torvel.UsagePanel
import QtQuick.Controls
import Torvel.UsagePanel

// The usage footer under the ask cards: the document in a thin scroller exactly as tall as the
// height the root allots; the height reported is the document's own.
Item {
    id: footer
    objectName: "usageFooter"

    property var presentation: ({})
    property real viewportHeight: 0
    property UsageInteractionCoordinator interaction: null
    property Component accountRow: null

    signal naturalHeight(real height)
    // Says the document's height again, as when it changes.
    function reportNaturalHeight() { document.report() }

    readonly property bool hasContent: presentation.hasContent === true

    height: hasContent ? viewportHeight : 0
    clip: true

    Flickable {
        id: scroller
        objectName: "torvel.footer-scroller"
        anchors.fill: parent
        visible: footer.hasContent
        contentWidth: width
        contentHeight: document.implicitHeight
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        UsageFooterDocument {
            id: document
            width: scroller.width
            presentation: footer.presentation
            interaction: footer.interaction
            accountRow: footer.accountRow
            onNaturalHeight: natural => footer.naturalHeight(natural)
        }
    }
}
