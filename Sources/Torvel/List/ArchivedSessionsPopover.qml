import QtQuick
import Torvel.Card
import Torvel.List

// The archived sessions, hung below the tab bar's archive door: each with its title, how long ago
// it was archived, and its restore and remove seats. A restore or removal that leaves no row asks
// to close it; when the last row goes another way (the retention sweep), it stays open and says
// nothing is archived.
//   controller: the list's controller; anchorItem: the door; shown: whether it is up (the list owns it).
//   closeRequested(): a press outside it. lastRowLeft(): a row's action left the list empty.
CardPopover {
    id: popover
    objectName: "archivedSessionsPopover"

    property SessionListController controller: null
    property bool reduceMotion: false
    readonly property var rows: controller ? controller.archivedRows : []
    signal closeRequested()
    signal lastRowLeft()

    onDismissed: popover.closeRequested()

    function afterRowAction() {
        if (popover.controller && popover.controller.archivedCount === 0) popover.lastRowLeft()
    }

    Item {
        objectName: "archivedContent"
        width: 260
        height: column.implicitHeight + 2 * 10

        Column {
            id: column
            x: 12
            y: 10
            width: parent.width - 2 * 12
            spacing: 8

            Text {
                objectName: "archivedHeader"
                text: popover.controller ? popover.controller.archivedHeader : ""
                textFormat: Text.PlainText
                color: CardParts.token("textTertiary")
                font: CardParts.trackedRoleFont("groupHeader", 1.54)
                Accessible.role: Accessible.Heading
                Accessible.name: CardParts.text("archived_title")
            }

            Text {
                objectName: "archivedEmpty"
                visible: popover.rows.length === 0
                text: CardParts.text("archived_empty")
                textFormat: Text.PlainText
                color: CardParts.token("textSecondary")
                font: CardParts.roleFont("body")
            }

            ThinScrollView {
                role: "archivedScroller"
                visible: popover.rows.length > 0
                width: parent.width
                height: implicitHeight
                maxHeight: 250

                Column {
                    width: parent.width
                    spacing: 2

                    Repeater {
                        model: popover.rows

                        ArchivedSessionRow {
                            required property var modelData
                            // The 6.4 linter cannot see the popover's id from a delegate.
                            // qmllint disable unqualified
                            width: parent ? parent.width : 0
                            reduceMotion: popover.reduceMotion
                            row: modelData
                            onRestore: {
                                popover.controller.restoreArchived(modelData.id)
                                popover.afterRowAction()
                            }
                            onRemove: {
                                popover.controller.removeArchived(modelData.id)
                                popover.afterRowAction()
                            }
                            // qmllint enable unqualified
                        }
                    }
                }
            }
        }
    }
}
