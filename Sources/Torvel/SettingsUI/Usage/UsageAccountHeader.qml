import QtQuick
import Torvel.Chrome
import Torvel.SettingsUI

// One account's section header: its provider's mark, its name and, when known, its plan.
Row {
    id: header

    property var account

    objectName: "usageAccountHeader"
    spacing: 6

    Accessible.role: Accessible.StaticText
    Accessible.name: header.account ? (header.account.tier.length > 0 ? header.account.label + ", " + header.account.tier : header.account.label) : ""

    MeterProviderMark {
        anchors.verticalCenter: parent.verticalCenter
        provider: header.account ? header.account.provider : "claude"
        size: 14
    }
    Text {
        objectName: "usageAccountLabel"
        anchors.verticalCenter: parent.verticalCenter
        text: header.account ? header.account.label : ""
        textFormat: Text.PlainText
        font.pixelSize: 13
        font.bold: true
        color: palette.windowText
    }
    Text {
        objectName: "usageAccountTier"
        anchors.verticalCenter: parent.verticalCenter
        visible: header.account !== undefined && header.account.tier.length > 0
        text: header.account ? header.account.tier : ""
        textFormat: Text.PlainText
        font.pixelSize: 13
        color: SettingsInk.caption
    }
}
