import QtQuick
import Torvel.Chrome

// Places the native anchor behind a control; its owner learns of the native view through
// `resolve`, the view carries `role` as its name and speaks to no one. Given a `text`, it shows
// that text as the control's tooltip while its owner says the pointer is inside.
PanelTooltipAnchorView {
    id: anchor

    property string role: ""
    signal resolve(PanelTooltipAnchorView view)

    objectName: role
    Accessible.ignored: true
    Component.onCompleted: anchor.resolve(anchor)
}
