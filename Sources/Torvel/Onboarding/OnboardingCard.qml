pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Torvel.Chrome
import Torvel.Onboarding
import Torvel.SettingsUI

// The first-run card: the connected agents, the Codex switch, the usage offer and the two keys.
// Everything above the keys scrolls when the window is capped by the screen, so the keys stay in
// reach.
Item {
    id: root
    objectName: "onboardingCard"

    property var model: null
    // The card's natural height; the window follows it within the screen.
    implicitHeight: 40 + 36 + body.implicitHeight + 16 + keys.height
    implicitWidth: 580

    focus: true
    Keys.onReturnPressed: if (root.model) root.model.done()
    Keys.onEnterPressed: if (root.model) root.model.done()
    Keys.onEscapePressed: if (root.model && !root.model.isChangingCodex) root.model.done()

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: ChromeBridge.color("panelTop") }
            GradientStop { position: 1; color: ChromeBridge.color("panelBottom") }
        }
    }

    Rectangle {
        id: plate
        anchors.fill: parent
        anchors.margins: 20
        radius: 12
        color: ChromeBridge.color("cardFace")
        border.width: 1
        border.color: ChromeBridge.color("cardEdge")

        Flickable {
            id: scroller
            objectName: "onboardingScroller"
            x: 18
            y: 18
            width: plate.width - 36
            height: plate.height - 36 - 16 - keys.height
            contentWidth: width
            contentHeight: body.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: body
                width: scroller.width
                spacing: 16

                Column {
                    width: parent.width
                    spacing: 8
                    Text {
                        objectName: "onboardingTitle"
                        text: root.model ? root.model.text("onboarding_title") : ""
                        textFormat: Text.PlainText
                        color: ChromeBridge.color("textPrimary")
                        font: ChromeBridge.roleFont("cardTitle")
                        Accessible.role: Accessible.Heading
                    }
                    Text {
                        objectName: "onboardingIntro"
                        width: parent.width
                        text: root.model ? root.model.text("onboarding_intro") : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: ChromeBridge.color("textSecondary")
                        font: ChromeBridge.roleFont("body")
                    }
                }

                Text {
                    objectName: "onboardingEmpty"
                    visible: root.model !== null && root.model.agentNames.length === 0
                    width: parent.width
                    text: root.model ? root.model.text("onboarding_empty") : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: ChromeBridge.color("textSecondary")
                    font: ChromeBridge.roleFont("placeholder")
                }

                // Up to six rows show at once; more scroll.
                ListView {
                    id: agentList
                    objectName: "onboardingAgentList"
                    visible: count > 0
                    width: parent.width
                    height: Math.min(count, 6) * 32
                    clip: true
                    interactive: count > 6
                    boundsBehavior: Flickable.StopAtBounds
                    model: root.model ? root.model.agentNames : []
                    ScrollBar.vertical: ScrollBar { policy: agentList.count > 6 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
                    delegate: Item {
                        id: agentRow
                        required property string modelData
                        objectName: "onboardingAgentRow"
                        property string name: modelData
                        width: ListView.view ? ListView.view.width : 0
                        height: 32
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData + ", " + connectedLabel.text
                        Text {
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            text: agentRow.modelData
                            textFormat: Text.PlainText
                            color: ChromeBridge.color("textSecondary")
                            font: ChromeBridge.roleFont("body")
                        }
                        Text {
                            id: connectedLabel
                            anchors.right: parent.right
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.model ? root.model.text("onboarding_connected") : ""
                            textFormat: Text.PlainText
                            color: ChromeBridge.color("textPrimary")
                            font: ChromeBridge.roleFont("caption")
                        }
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 1
                            color: ChromeBridge.color("hairline")
                            Accessible.ignored: true
                        }
                    }
                }

                Column {
                    objectName: "onboardingCodexRow"
                    visible: root.model !== null && root.model.hasCodex
                    width: parent.width
                    spacing: 8
                    Item {
                        width: parent.width
                        height: 24
                        Text {
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Codex"
                            textFormat: Text.PlainText
                            color: ChromeBridge.color("textPrimary")
                            font: ChromeBridge.roleFont("body")
                            Accessible.ignored: true
                        }
                        Text {
                            objectName: "onboardingCodexCaption"
                            anchors.right: codexSwitch.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.model ? root.model.codexCaption : ""
                            textFormat: Text.PlainText
                            color: ChromeBridge.color("textSecondary")
                            font: ChromeBridge.roleFont("caption")
                            Accessible.ignored: true
                        }
                        GlassSwitch {
                            id: codexSwitch
                            objectName: "onboardingCodexSwitch"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            seat: Qt.size(54, 24)
                            checked: root.model !== null && root.model.codexEnabled
                            enabled: root.model !== null && !root.model.isChangingCodex
                            label: "Codex · " + (root.model ? root.model.text("onboarding_activate") : "")
                            onToggled: function(on) {
                                root.model.setCodexEnabled(on)
                                // The switch shows what is stored, not what was tapped.
                                checked = Qt.binding(function() { return root.model !== null && root.model.codexEnabled })
                            }
                        }
                    }
                    Text {
                        objectName: "onboardingCodexError"
                        visible: text.length > 0
                        width: parent.width
                        text: root.model ? root.model.codexErrorText : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: ChromeBridge.color("alert")
                        font: ChromeBridge.roleFont("body")
                    }
                    Text {
                        objectName: "onboardingCodexConnected"
                        visible: root.model !== null && root.model.codexIsConnected && root.model.codexTrustState === ""
                        text: root.model ? root.model.text("onboarding_connected") : ""
                        textFormat: Text.PlainText
                        color: ChromeBridge.color("textPrimary")
                        font: ChromeBridge.roleFont("caption")
                    }
                    CodexTrustPromptView {
                        visible: root.model !== null && root.model.codexTrustState !== ""
                        width: parent.width
                        style: "panel"
                        presentation: root.model ? root.model.codexTrustState : ""
                        failed: root.model !== null && root.model.codexTrustFailed
                        failureNote: root.model ? root.model.codexTrustFailureNote : ""
                        wording: root.model
                        onAllow: root.model.allowCodexTrust()
                        onNotNow: root.model.declineCodexTrust()
                        onReopen: root.model.reopenCodexTrust()
                    }
                    Text {
                        objectName: "onboardingCodexTrustCaption"
                        visible: text.length > 0
                        width: parent.width
                        text: root.model ? root.model.codexTrustCaption : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: ChromeBridge.color("textSecondary")
                        font: ChromeBridge.roleFont("caption")
                    }
                }

                UsageBridgeOfferView {
                    objectName: "onboardingUsageRow"
                    visible: root.model !== null && root.model.hasUsageRow
                    width: parent.width
                    isOn: root.model !== null && root.model.usageEnabled
                    addsStatusLine: root.model !== null && root.model.usageAddsStatusLine
                    failureText: root.model ? root.model.usageFailureText : ""
                    busy: root.model !== null && root.model.isChangingUsageBridge
                    wording: root.model
                    onTurnOn: root.model.setUsageBridgeEnabled(true)
                    onNotNow: root.model.declineUsageBridge()
                }

                Rectangle {
                    width: parent.width
                    height: 1
                    color: ChromeBridge.color("hairline")
                    Accessible.ignored: true
                }

                Text {
                    objectName: "onboardingAutomationNote"
                    visible: root.model !== null && root.model.showsAutomationNote
                    width: parent.width
                    text: root.model ? root.model.text("onboarding_automation_note") : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: ChromeBridge.color("textSecondary")
                    font: ChromeBridge.roleFont("placeholder")
                }
            }
        }

        Row {
            id: keys
            anchors.right: parent.right
            anchors.rightMargin: 18
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 18
            spacing: 10
            height: 22
            MachinedKey {
                objectName: "onboardingOpenAgents"
                caption: root.model ? root.model.text("onboarding_open_agents") : ""
                enabled: root.model !== null && !root.model.isBusy
                onClicked: root.model.openAgents()
            }
            MachinedKey {
                objectName: "onboardingDone"
                caption: root.model ? root.model.text("onboarding_done") : ""
                enabled: root.model !== null && !root.model.isBusy
                onClicked: root.model.done()
            }
        }
    }
}
