import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtQuick.Window
import Torvel.Chrome
import Torvel.UsagePanel

// A label that explains itself: a click opens a popover with the help text and "Done"; without a
// coordinator keyboard focus and a half-second hover open it too. Escape or "Done" closes it.
T.AbstractButton {
    id: control
    objectName: "usageHelpControl"

    property string help: ""
    property string spoken: ""
    property UsageInteractionCoordinator interaction: null
    property string focusID: "usage-help"
    default property alias label: holder.data

    readonly property bool presents: site.presents

    padding: 0
    focusPolicy: Qt.StrongFocus
    background: null
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Accessible.role: Accessible.Button
    Accessible.name: control.spoken

    contentItem: Item {
        id: holder
        Accessible.ignored: true
    }

    UsageHelpSite {
        id: site
        interaction: control.interaction
        help: control.help
    }
    Connections {
        target: site
        function onFocusCleared() { control.focus = false }
    }

    function dismiss(returnFocus) {
        site.dismiss(returnFocus, control.activeFocus)
        if (returnFocus) control.forceActiveFocus()
    }

    onClicked: site.clicked()
    onActiveFocusChanged: site.focusMoved(activeFocus)
    Keys.onEscapePressed: control.dismiss(true)
    Component.onDestruction: site.leaveScreen()

    HoverHandler {
        onHoveredChanged: site.hovered(hovered)
    }
    PanelTooltipAnchor {
        anchors.centerIn: parent
        width: control.width
        height: control.height
        role: "usage-help-anchor"
        onResolve: view => site.anchor = view
    }
    UsageFocusRing {
        shown: control.activeFocus
        cornerRadius: 4
    }

    Window {
        id: popover
        objectName: "usageHelpPopover"
        flags: Qt.Popup | Qt.FramelessWindowHint
        transientParent: control.Window.window
        color: ChromeBridge.color("wellFill")
        width: 360
        height: column.implicitHeight + 24
        visible: control.presents
        x: {
            const at = control.mapToGlobal(control.width / 2, control.height)
            return at.x - width / 2
        }
        y: control.mapToGlobal(0, control.height).y + 4
        // The platform closed it (a click outside): closed and kept closed, focus left where it is.
        onVisibleChanged: if (!visible && control.presents) control.dismiss(false)

        Column {
            id: column
            x: 12
            y: 12
            width: popover.width - 24
            spacing: 10
            focus: true
            Keys.onEscapePressed: control.dismiss(true)

            Flickable {
                width: column.width
                height: Math.min(helpText.implicitHeight, 320)
                contentHeight: helpText.implicitHeight
                clip: true
                interactive: contentHeight > height
                ScrollIndicator.vertical: ScrollIndicator {}
                TextEdit {
                    id: helpText
                    objectName: "usageHelpText"
                    width: column.width
                    text: control.help
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font.pixelSize: 12
                    color: ChromeBridge.color("textPrimary")
                    Accessible.name: control.spoken
                }
            }
            Item {
                width: column.width
                height: done.implicitHeight
                T.AbstractButton {
                    id: done
                    objectName: "usageHelpDone"
                    anchors.right: parent.right
                    padding: 4
                    implicitWidth: implicitContentWidth + leftPadding + rightPadding
                    implicitHeight: implicitContentHeight + topPadding + bottomPadding
                    contentItem: Text {
                        text: UsagePanelBridge.text("um_done")
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: ChromeBridge.color("textPrimary")
                    }
                    Accessible.role: Accessible.Button
                    Accessible.name: UsagePanelBridge.text("um_done")
                    onClicked: control.dismiss(true)
                }
            }
        }
    }
}
