import QtQuick
import QtQuick.Window
import Torvel.List

// The rows under the groups: the usage panel's account list, which scrolls under its own height
// ceiling in the live panel so a long list never pushes the cards away, and stands at full
// height in a still rendering. Its natural height goes to the panel's height budget.
Item {
    id: footer
    objectName: "sessionListFooter"

    property SessionListController controller: null
    property bool menusActive: true
    // The usage footer's document; nothing is drawn while there is none or usage is off.
    property Component document: null

    readonly property bool shows: document !== null && controller !== null && controller.showsUsage
    implicitHeight: rows.implicitHeight

    function report() {
        // The offscreen platform may report no ratio before the window shows.
        const scale = Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1
        if (footer.controller) footer.controller.reportUsageNaturalHeight(footer.shows ? content.height : 0, scale)
    }

    ThinScrollView {
        id: rows
        role: footer.menusActive ? "torvel.footer-scroller" : ""
        width: footer.width
        height: implicitHeight
        maxHeight: footer.menusActive && footer.controller && footer.controller.footerCeiling > 0
                   ? footer.controller.footerCeiling : 100000

        Item {
            id: content
            objectName: "sessionListFooterRows"
            width: rows.width
            height: usage.item ? usage.height : 0
            onHeightChanged: footer.report()

            Loader {
                id: usage
                objectName: "usageFooterDocument"
                width: content.width
                sourceComponent: footer.shows ? footer.document : null
            }
        }
    }
    onShowsChanged: report()
    Component.onCompleted: report()
}
