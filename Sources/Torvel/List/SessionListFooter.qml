import QtQuick
import QtQuick.Window
import Torvel.List

// The rows under the groups: while something can be undone, the undo notice, then the usage
// panel's account list, and last, while it is due (no Claude limits show yet), the usage bridge's
// invitation. They scroll under their own height ceiling in the live panel so a long list never
// pushes the cards away, and stand at full height in a still rendering. The account list's and
// the invitation's natural heights go to the panel's height budget; the notice's row is charged
// with the panel's chrome.
Item {
    id: footer
    objectName: "sessionListFooter"

    property SessionListController controller: null
    property bool menusActive: true
    // The usage footer's document; nothing is drawn while there is none or usage is off.
    property Component document: null

    readonly property bool shows: document !== null && controller !== null && controller.showsUsage
    // Under the usage rows the panel's foot keeps clear of its rounded corners; the padding is
    // charged with the rows, so the window grows by it rather than the cards losing it.
    readonly property real usageRowsHeight: (usage.item ? usage.height : 0) + offerRow.height
    readonly property real footPadding: usageRowsHeight > 0 ? 8 : 0
    implicitHeight: rows.implicitHeight + footPadding

    // A turn later, so a report made while the panel opens never feeds back into the bindings
    // that are opening it.
    function scheduleReport() { reportLater.restart() }
    Timer {
        id: reportLater
        interval: 0
        onTriggered: footer.report()
    }
    function report() {
        // The offscreen platform may report no ratio before the window shows.
        const scale = Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1
        if (footer.controller) footer.controller.reportUsageNaturalHeight(footer.usageRowsHeight + footer.footPadding, scale)
    }

    ThinScrollView {
        id: rows
        role: footer.menusActive ? "torvel.footer-scroller" : ""
        width: footer.width
        height: implicitHeight
        maxHeight: footer.menusActive && footer.controller && footer.controller.footerCeiling > 0
                   ? Math.max(0, footer.controller.footerCeiling - footer.footPadding) : 100000

        Item {
            id: content
            objectName: "sessionListFooterRows"
            width: rows.width
            height: notice.height + footer.usageRowsHeight

            ArchiveUndoNotice {
                id: notice
                width: content.width
                visible: text.length > 0
                height: visible ? implicitHeight : 0
                text: footer.controller ? footer.controller.undoNotice : ""
                onUndoRequested: if (footer.controller) footer.controller.undoLastArchive()
            }

            Loader {
                id: usage
                objectName: "usageFooterDocument"
                y: notice.height
                width: content.width
                sourceComponent: footer.shows ? footer.document : null
                onHeightChanged: footer.scheduleReport()
            }

            UsageBridgeOfferRow {
                id: offerRow
                y: notice.height + (usage.item ? usage.height : 0)
                width: content.width
                visible: offerModel.shown
                height: visible ? implicitHeight : 0
                model: offerModel
                onHeightChanged: footer.scheduleReport()
            }
        }
    }

    UsageBridgeOfferRowModel {
        id: offerModel
        usage: footer.controller ? footer.controller.usage : null
    }
    onShowsChanged: scheduleReport()
    Component.onCompleted: scheduleReport()
}
