import QtQuick
import Torvel.Card
import Torvel.Chrome
import Torvel.Onboarding
import Torvel.WhatsNew

// One version's What's New card: its highlights, the usage offer and the statistics disclosure
// when the entry asks for them, "Release notes" and "Got it" (Return, Escape).
Item {
    id: root
    objectName: "whatsNewCard"

    property var model: null
    implicitWidth: 580
    implicitHeight: column.implicitHeight + 76

    focus: true
    Keys.onReturnPressed: if (root.model) root.model.done()
    Keys.onEnterPressed: if (root.model) root.model.done()
    Keys.onEscapePressed: if (root.model) root.model.done()

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: ChromeBridge.color("panelTop") }
            GradientStop { position: 1; color: ChromeBridge.color("panelBottom") }
        }
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 20
        radius: 12
        color: ChromeBridge.color("cardFace")
        border.width: 1
        border.color: ChromeBridge.color("cardEdge")
        clip: true

        Column {
            id: column
            x: 18
            y: 18
            width: parent.width - 36
            spacing: 16

            Text {
                objectName: "whatsNewTitle"
                width: parent.width
                text: root.model ? root.model.title : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: ChromeBridge.color("textPrimary")
                font: ChromeBridge.roleFont("cardTitle")
                Accessible.role: Accessible.Heading
            }

            Column {
                width: parent.width
                Repeater {
                    model: root.model ? root.model.highlights : []
                    delegate: Item {
                        id: highlight
                        required property var modelData
                        required property int index
                        objectName: "whatsNewHighlight"
                        property string title: modelData.title
                        property string sentence: modelData.sentence
                        width: parent.width
                        height: row.height + (index > 0 ? 10 : 0) + 10
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData.title + ". " + modelData.sentence

                        Rectangle {
                            visible: highlight.index > 0
                            width: parent.width
                            height: 1
                            color: ChromeBridge.color("hairline")
                            Accessible.ignored: true
                        }
                        Row {
                            id: row
                            y: highlight.index > 0 ? 10 : 0
                            width: parent.width
                            spacing: 10
                            Rectangle {
                                objectName: "whatsNewIconWell"
                                width: 22
                                height: 22
                                radius: 6
                                color: ChromeBridge.color("wellFill")
                                border.width: 1
                                border.color: ChromeBridge.color("wellInsetRing")
                                Accessible.ignored: true
                                VectorSymbol {
                                    anchors.centerIn: parent
                                    width: 11
                                    height: 11
                                    name: highlight.modelData.symbol
                                    color: ChromeBridge.color("textSecondary")
                                }
                            }
                            Column {
                                width: row.width - 32
                                spacing: 2
                                Text {
                                    width: parent.width
                                    text: highlight.modelData.title
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    color: ChromeBridge.color("textPrimary")
                                    font: ChromeBridge.roleFont("body")
                                }
                                Text {
                                    width: parent.width
                                    text: highlight.modelData.sentence
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    color: ChromeBridge.color("textSecondary")
                                    font: ChromeBridge.roleFont("body")
                                }
                            }
                        }
                    }
                }
            }

            Column {
                visible: root.model !== null && root.model.showsOffer && root.model.offer.isOffered
                width: parent.width
                spacing: 16
                Rectangle {
                    width: parent.width
                    height: 1
                    color: ChromeBridge.color("hairline")
                    Accessible.ignored: true
                }
                UsageBridgeOfferView {
                    objectName: "whatsNewUsageOffer"
                    width: parent.width
                    isOn: root.model !== null && root.model.offer.isOn
                    addsStatusLine: root.model !== null && root.model.offer.addsStatusLine
                    failureText: root.model ? root.model.offer.failureText : ""
                    busy: root.model !== null && root.model.offer.busy
                    wording: root.model
                    onTurnOn: root.model.offer.turnOn()
                    onNotNow: root.model.offer.decline()
                }
            }

            Column {
                objectName: "whatsNewStatistics"
                visible: root.model !== null && root.model.showsStatisticsRow
                width: parent.width
                spacing: 16
                Rectangle {
                    width: parent.width
                    height: 1
                    color: ChromeBridge.color("hairline")
                    Accessible.ignored: true
                }
                Column {
                    width: parent.width
                    spacing: 4
                    Item {
                        width: parent.width
                        height: 24
                        Text {
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.model ? root.model.text("about_share_usage_stats") : ""
                            textFormat: Text.PlainText
                            color: ChromeBridge.color("textPrimary")
                            font: ChromeBridge.roleFont("body")
                            Accessible.ignored: true
                        }
                        GlassSwitch {
                            objectName: "whatsNewStatisticsSwitch"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            seat: Qt.size(54, 24)
                            checked: root.model !== null && root.model.statisticsEnabled
                            label: root.model ? root.model.text("about_share_usage_stats") : ""
                            onToggled: function(on) { root.model.statisticsEnabled = on }
                        }
                    }
                    Text {
                        width: parent.width
                        text: root.model ? root.model.text("about_share_usage_stats_desc") : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: ChromeBridge.color("textSecondary")
                        font: ChromeBridge.roleFont("caption")
                    }
                    Text {
                        visible: root.model !== null && root.model.showsCountsNote
                        width: parent.width
                        text: root.model ? root.model.text("whats_new_21_usage_note") : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: ChromeBridge.color("textSecondary")
                        font: ChromeBridge.roleFont("caption")
                    }
                }
            }

            Rectangle {
                width: parent.width
                height: 1
                color: ChromeBridge.color("hairline")
                Accessible.ignored: true
            }

            Row {
                anchors.right: parent.right
                spacing: 10
                MachinedKey {
                    objectName: "whatsNewReleaseNotes"
                    visible: root.model !== null && root.model.hasReleaseNotes
                    caption: root.model ? root.model.text("about_release_notes") : ""
                    onClicked: releaseNotes.show()
                }
                MachinedKey {
                    objectName: "whatsNewDone"
                    caption: root.model ? root.model.text("onboarding_done") : ""
                    onClicked: root.model.done()
                }
            }
        }
    }

    ReleaseNotesSheet {
        id: releaseNotes
        title: root.model ? root.model.text("about_release_notes") : ""
        notes: root.model ? root.model.releaseNotes : ""
        doneText: root.model ? root.model.text("done_button") : ""
    }
}
