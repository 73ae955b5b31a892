pragma ComponentBehavior: Bound

import QtQuick
import Torvel.UsagePanel
import Torvel.Chrome
import Torvel.UsagePanel

// The usage footer's content: the tray of account rows, each open drawer under its row (the main
// account's above them when it has no row), then the line about selected accounts without data
// and the login notices. It reports its natural height; without content it is an empty strip.
Column {
    id: document
    objectName: "usage-footer"

    // The usage values' presentation.
    property var presentation: ({})
    property UsageInteractionCoordinator interaction: null
    // One account's row: given `accountID`, `display` and `interaction` when loaded.
    property Component accountRow: null

    signal naturalHeight(real height)

    readonly property bool hasContent: presentation.hasContent === true
    readonly property var rows: presentation.rows ?? []
    readonly property var host: presentation.detailsHost ?? null
    readonly property var details: UsagePanelBridge.details
    readonly property color lineInk: ChromeBridge.color("textTertiary")

    width: parent ? parent.width : 0
    topPadding: hasContent ? 2 : 0
    bottomPadding: hasContent ? 2 : 0
    spacing: 0
    Accessible.role: Accessible.Grouping

    // An empty footer claims nothing, and says so each time it becomes empty.
    onImplicitHeightChanged: report()
    onHasContentChanged: report()
    onPresentationChanged: UsagePanelBridge.details.reconcile(presentation.detailsCandidateIDs ?? [])
    Component.onCompleted: {
        UsagePanelBridge.details.reconcile(presentation.detailsCandidateIDs ?? [])
        report()
    }
    function report() {
        if (!document.hasContent) document.naturalHeight(0)
        else if (document.implicitHeight > 0) document.naturalHeight(document.implicitHeight)
    }

    // The lone hosted drawer, when no account has a row.
    Item { visible: document.hasContent && document.rows.length === 0 && document.host !== null; width: 1; height: 4 }
    UsageTray {
        objectName: "usageHostTray"
        visible: document.hasContent && document.rows.length === 0 && document.host !== null
        width: document.width
        UsageDetailsHostHeader {
            visible: document.host !== null && document.details.openAccountID === document.host.id
            display: document.host ?? ({})
        }
        UsageDetailsDrawer {
            visible: document.host !== null && document.details.openAccountID === document.host.id
            display: document.host ?? ({})
            window: document.details.openWindow
        }
    }

    Item { visible: document.rows.length > 0; width: 1; height: 4 }
    UsageTray {
        objectName: "usageAccountTray"
        visible: document.rows.length > 0
        width: document.width

        // The main account's drawer when it has no row of its own, then one divider.
        Column {
            objectName: "usageHostedDetails"
            width: parent ? parent.width : 0
            visible: document.host !== null && document.details.openAccountID === document.host.id
            UsageDetailsHostHeader { display: document.host ?? ({}) }
            UsageDetailsDrawer {
                display: document.host ?? ({})
                window: document.details.openWindow
            }
            UsageTrayDivider {}
        }
        Column {
            width: parent ? parent.width : 0
            Repeater {
                model: document.rows
                delegate: Column {
                    id: entry
                    required property var modelData
                    required property int index
                    objectName: "usageFooterEntry"
                    width: parent ? parent.width : 0

                    UsageTrayDivider { visible: entry.index > 0 }
                    Loader {
                        objectName: "usageAccountRowSeat"
                        width: entry.width
                        sourceComponent: document.accountRow
                        onLoaded: {
                            item["accountID"] = Qt.binding(() => entry.modelData.id)
                            item["display"] = Qt.binding(() => entry.modelData)
                            item["interaction"] = document.interaction
                        }
                    }
                    UsageDetailsDrawer {
                        visible: document.details.openAccountID === entry.modelData.id
                        display: entry.modelData
                        window: document.details.openWindow
                    }
                }
            }
        }
    }

    Repeater {
        model: document.rows.length > 0
               ? ((document.presentation.orphanLine ?? "").length > 0 ? [{text: document.presentation.orphanLine, name: "usage-orphan-line"}] : [])
                 .concat((document.presentation.loginLines ?? []).map(line => ({text: line, name: "usage-login-line"})))
               : []
        delegate: Text {
            id: line
            required property var modelData
            objectName: modelData.name
            x: 22
            width: document.width - 44
            topPadding: 5
            text: modelData.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: UsagePanelBridge.face(11, "regular")
            color: document.lineInk
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
