import QtQuick
import Torvel.SettingsUI
import Torvel.UsagePicker

// One section of the Usage page for an account: its header over its rows, after the section's
// note when it has one. Without an account it is a titled section holding the note alone, as the
// Codex section is over two or more Codex accounts.
//   account: one of the model's accounts ({key, label, tier, provider, rows}) or none.
Column {
    id: accountSection

    property var account
    property string title
    property string note

    spacing: 6

    UsageAccountHeader {
        visible: !!accountSection.account
        account: accountSection.account
    }

    SettingsSection {
        width: accountSection.width
        title: accountSection.account ? "" : accountSection.title

        SettingsFootnote {
            objectName: "usageAccountSectionNote"
            width: parent.width
            text: accountSection.note
        }
        UsageAccountRows {
            visible: !!accountSection.account
            width: parent.width
            values: accountSection.account ? accountSection.account.rows : ({})
        }
    }
}
