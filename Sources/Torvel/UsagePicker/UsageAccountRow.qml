pragma ComponentBehavior: Bound
import QtQuick
import Torvel.Chrome
import Torvel.UsagePanel
import Torvel.UsagePicker

// One account's line in the usage footer: who it is, and its five-hour and weekly windows as
// blocks that open and close their details drawers in the shared details centre.
//   accountID: the account's id in the footer; display: the account's usage values;
//   interaction: the footer's coordinator (the row opens no popover of its own).
Item {
    id: row
    objectName: "usage-account-" + accountID

    property string accountID: ""
    property var display: ({})
    property UsageInteractionCoordinator interaction: null
    readonly property var details: UsagePanelBridge.details
    readonly property string openWindow: details.openAccountID === accountID ? details.openWindow : ""
    readonly property bool stale: display.isStale === true
    readonly property real fade: stale ? 0.8 : 1

    implicitHeight: Math.max(52, content.implicitHeight + 2 * 6)

    Accessible.role: Accessible.Grouping
    Accessible.name: display.rowSpoken ?? ""

    UsageBlockPointer {
        id: pointer
    }

    Row {
        id: content
        x: 12
        width: row.width - 2 * 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        readonly property real blockWidth: Math.max(0, (width - identity.width - 2 * spacing) / 2)

        Row {
            id: identity
            objectName: "usageRowIdentity"
            width: 132
            spacing: 7
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true

            Item {
                width: 24
                height: 24
                anchors.verticalCenter: parent.verticalCenter

                UsageProductTile {
                    anchors.fill: parent
                }

                MeterProviderMark {
                    objectName: "usageRowMark"
                    anchors.centerIn: parent
                    provider: row.display.provider ?? "claude"
                    size: 12
                    opacity: row.fade
                }
            }

            Column {
                width: identity.width - 24 - identity.spacing
                spacing: 2
                anchors.verticalCenter: parent.verticalCenter

                Text {
                    objectName: "usageRowName"
                    width: parent.width
                    text: row.display.label ?? ""
                    textFormat: Text.PlainText
                    maximumLineCount: row.display.nameWraps ? 2 : 1
                    wrapMode: row.display.nameWraps ? Text.Wrap : Text.NoWrap
                    elide: Text.ElideRight
                    color: ChromeBridge.color("textPrimary")
                    opacity: row.fade
                    font: ChromeBridge.appFont(12, "medium")
                }

                UsagePlanBadge {
                    objectName: "usageRowBadge"
                    visible: (row.display.tierText ?? "").length > 0
                    width: Math.min(implicitWidth, parent.width)
                    text: row.display.tierText ?? ""
                    opacity: row.fade
                }

                Repeater {
                    model: [row.display.visibleAgeText ?? "", row.display.signInText ?? "", row.display.checksOffText ?? ""].filter(line => line.length > 0)

                    delegate: Text {
                        required property string modelData
                        objectName: "usageRowStatusLine"
                        width: parent.width
                        text: modelData
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: ChromeBridge.color("textTertiary")
                        font: ChromeBridge.appFont(10, "regular")
                    }
                }
            }
        }

        Repeater {
            model: [{kind: "fiveHour", key: "five"}, {kind: "week", key: "week"}]

            delegate: UsageAccountBlock {
                required property var modelData
                width: content.blockWidth
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                accountID: row.accountID
                window: row.display[modelData.key] ?? ({})
                open: row.openWindow === modelData.kind
                hovered: {
                    pointer.over
                    return pointer.hovered(modelData.kind, open)
                }
                stale: row.stale
                onToggled: row.details.toggle(row.accountID, modelData.kind)
                // Any open drawer closes, this account's or another's.
                onEscaped: row.details.close()
                onPointerEntered: pointer.enter(modelData.kind)
                onPointerLeft: pointer.leave(modelData.kind)
            }
        }
    }
}
