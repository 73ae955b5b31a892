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
            function report() { footer.model.reportUsageHeight(visible ? height : 0, Screen.devicePixelRatio) }
            onHeightChanged: Qt.callLater(report)
            onVisibleChanged: Qt.callLater(report)
            Component.onCompleted: Qt.callLater(report)

            Repeater {
                model: footer.model.usageRows
                delegate: Item {
                    required property var modelData
                    objectName: "usageRow"
                    x: 14
                    width: document.width - 28
                    height: 22
                    Text {
                        objectName: "usageRowLabel"
                        anchors.left: parent.left
                        anchors.right: figures.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.tier.length > 0 ? modelData.label + " · " + modelData.tier : modelData.label
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: ChromeBridge.color("textSecondary")
                        font: ChromeBridge.appFont(11, "medium")
                    }
                    Row {
                        id: figures
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10
                        UsageMeterFigure {
                            label: modelData.fiveLabel
                            text: modelData.fiveText
                            fill: modelData.fiveFill
                            hue: modelData.fiveHue
                            hueAlpha: modelData.hueAlpha
                        }
                        UsageMeterFigure {
                            label: modelData.weekLabel
                            text: modelData.weekText
                            fill: modelData.weekFill
                            hue: modelData.weekHue
                            hueAlpha: modelData.hueAlpha
                        }
                    }
                }
            }
            Repeater {
                model: (footer.model.usageOrphanLine.length > 0 ? [footer.model.usageOrphanLine] : [])
                           .concat(footer.model.usageLoginLines)
                delegate: Text {
                    required property string modelData
                    objectName: "usageLine"
                    x: 14
                    width: document.width - 28
                    text: modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: ChromeBridge.color("textTertiary")
                    font: ChromeBridge.appFont(10, "regular")
                }
            }
        }
    }
}
