pragma ComponentBehavior: Bound

import QtQuick
import Torvel.Chrome
import Torvel.Panel

// The usage footer under the ask cards: one row per selected account with data, the line about
// selected accounts without data and the login notices, scrolled within the height the root gives
// it. Without an account row it is empty and claims no height.
Item {
    id: footer
    objectName: "usageFooter"

    required property NotchPanelModel model

    clip: true

    Flickable {
        anchors.fill: parent
        contentHeight: document.height
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: document
            objectName: "usageFooterDocument"
            visible: footer.model.usageFooterHasContent
            width: footer.width
            topPadding: 2
            bottomPadding: 2
            spacing: 2
            // The document's own height, not the viewport's, goes to the height budget, a turn later
            // so the report never feeds back into the layout it measured.
            onHeightChanged: reportLater.restart()
            onVisibleChanged: reportLater.restart()
            Component.onCompleted: reportLater.restart()

            Timer {
                id: reportLater
                interval: 0
                onTriggered: footer.model.reportUsageHeight(document.visible ? document.height : 0, Screen.devicePixelRatio)
            }

            Repeater {
                model: footer.model.usageRows
                delegate: Item {
                    id: row
                    required property var modelData
                    objectName: "usageRow"
                    x: 14
                    width: parent.width - 28
                    height: 22
                    Text {
                        objectName: "usageRowLabel"
                        anchors.left: parent.left
                        anchors.right: figures.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.tier.length > 0 ? row.modelData.label + " · " + row.modelData.tier : row.modelData.label
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: ChromeBridge.color("textSecondary")
                        font: ChromeBridge.appFont(11, "medium")
                    }
                    Accessible.role: Accessible.StaticText
                    Accessible.name: row.modelData.tooltip
                    HoverHandler {
                        id: rowHover
                        onHoveredChanged: footer.model.usageRowHovered(row.modelData.id, rowHover.hovered,
                                                                       row.mapToItem(null, 0, 0, row.width, row.height))
                    }
                    Row {
                        id: figures
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10
                        UsageMeterFigure {
                            label: row.modelData.fiveLabel
                            text: row.modelData.fiveText
                            fill: row.modelData.fiveFill
                            hue: row.modelData.fiveHue
                            hueAlpha: row.modelData.hueAlpha
                        }
                        UsageMeterFigure {
                            label: row.modelData.weekLabel
                            text: row.modelData.weekText
                            fill: row.modelData.weekFill
                            hue: row.modelData.weekHue
                            hueAlpha: row.modelData.hueAlpha
                        }
                        Text {
                            objectName: "usageRowTrailing"
                            visible: text.length > 0
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.modelData.trailing
                            textFormat: Text.PlainText
                            color: ChromeBridge.color("textTertiary")
                            font: ChromeBridge.appFont(10, "regular")
                        }
                    }
                }
            }
            Repeater {
                model: (footer.model.usageOrphanLine.length > 0 ? [footer.model.usageOrphanLine] : [])
                           .concat(footer.model.usageLoginLines)
                delegate: Text {
                    id: line
                    required property string modelData
                    objectName: "usageLine"
                    x: 14
                    width: parent.width - 28
                    text: line.modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: ChromeBridge.color("textTertiary")
                    font: ChromeBridge.appFont(10, "regular")
                }
            }
        }
    }
}
