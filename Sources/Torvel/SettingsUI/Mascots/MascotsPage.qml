pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Torvel.Creatures
import Torvel.SettingsUI

// The Mascots page: how mascots are shared, which take part, the island's mascot and the rules.
Flickable {
    id: page
    objectName: "mascotsPage"

    property bool advancedOpen: false

    contentHeight: content.height + 24
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    MascotsPageModel {
        id: mascots
        settings: UserSettings
        onScrollToIslandMascot: page.contentY = Math.max(0, Math.min(content.y + islandSection.y,
                                                                     page.contentHeight - page.height))
    }

    CreatureRulesSectionModel {
        id: ruleSection
    }

    Component.onCompleted: mascots.shown()

    // One section of the page: its header over a framed group of rows, as on every settings page.
    component Section: Column {
        id: section

        property string title
        default property alias rows: box.data

        spacing: 6

        Text {
            objectName: "settingsSectionTitle"
            visible: section.title.length > 0
            text: section.title
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.bold: true
            color: palette.windowText
        }

        Rectangle {
            width: section.width
            height: box.implicitHeight + 20
            radius: 8
            color: Qt.lighter(palette.window, 1.06)
            border.color: Qt.darker(palette.window, 1.15)

            Column {
                id: box
                x: 12
                y: 10
                width: parent.width - 24
                spacing: 10
            }
        }
    }

    // A switch with its title and an optional line under it, showing what the page model reads.
    component SwitchRow: Item {
        id: row

        property string title
        property string description
        property bool isOn: false
        signal toggled(bool isOn)

        implicitHeight: Math.max(labels.implicitHeight, toggle.implicitHeight)

        Column {
            id: labels
            anchors.left: parent.left
            anchors.right: toggle.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                width: labels.width
                text: row.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: palette.windowText
            }
            Text {
                width: labels.width
                visible: row.description.length > 0
                text: row.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 11
                color: SettingsInk.caption
            }
        }

        Switch {
            id: toggle
            objectName: "mascotsSwitch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            checked: row.isOn
            Accessible.name: row.title
            onToggled: {
                row.toggled(checked)
                // The switch shows what is stored once the write lands.
                checked = Qt.binding(() => row.isOn)
            }
        }
    }

    Column {
        id: content
        x: 20
        y: 12
        width: page.width - 40
        spacing: 16

        Section {
            objectName: "mascotsSharingSection"
            width: content.width
            title: mascots.text("creature_share_title")

            MascotSharingControl {
                width: parent.width
                titles: mascots.segmentTitles
                selectedIndex: mascots.selectedSegment
                explanation: mascots.explanation
                pick: index => mascots.pickSegment(index)
            }
        }

        Column {
            width: content.width
            spacing: 4

            Section {
                id: yourMascotsRows
                objectName: "mascotsYourMascotsSection"
                width: content.width
                title: mascots.yourMascotsTitle

                MascotChooserGrid {
                    visible: mascots.single
                    width: parent.width
                    groups: mascots.single ? mascots.chooserGroups : []
                    onChosen: speciesID => mascots.chooseSingle(speciesID)
                }

                Item {
                    objectName: "mascotsCollectionRow"
                    visible: !mascots.single
                    width: parent.width
                    implicitHeight: Math.max(collectionLabels.implicitHeight, collectionPicker.implicitHeight)

                    Column {
                        id: collectionLabels
                        anchors.left: parent.left
                        anchors.right: collectionPicker.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2

                        Text {
                            text: mascots.text("creature_collection_short")
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: palette.windowText
                        }
                        Text {
                            objectName: "mascotsCollectionSubtitle"
                            width: parent.width
                            visible: text.length > 0
                            text: mascots.collectionSubtitle
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: 11
                            color: SettingsInk.caption
                        }
                    }

                    ComboBox {
                        id: collectionPicker
                        objectName: "mascotsCollectionPicker"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        model: mascots.collectionOptions
                        textRole: "label"
                        valueRole: "value"
                        currentIndex: count > 0 ? indexOfValue(mascots.collectionSelection) : -1
                        onActivated: mascots.chooseCollection(currentValue)
                    }
                }

                SwitchRow {
                    objectName: "mascotsRivadSwitch"
                    visible: !mascots.single
                    width: parent.width
                    title: mascots.text("creature_rivad_include")
                    description: mascots.text("creature_rivad_include_desc")
                    isOn: mascots.rivadIncluded
                    onToggled: isOn => mascots.setRivadIncluded(isOn)
                }

                Item {
                    objectName: "mascotsRivadLook"
                    visible: !mascots.single && mascots.rivadIncluded
                    width: parent.width
                    implicitHeight: looks.implicitHeight

                    Text {
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: mascots.text("creature_rivad_look")
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: palette.windowText
                    }

                    Row {
                        id: looks
                        anchors.right: parent.right

                        Button {
                            objectName: "mascotsRivadLookClassic"
                            text: mascots.text("creature_rivad_look_classic")
                            checked: !mascots.rivadLookStarlight
                            onClicked: mascots.chooseRivadLook(false)
                        }
                        Button {
                            objectName: "mascotsRivadLookStarlight"
                            text: mascots.text("creature_rivad_look_starlight")
                            checked: mascots.rivadLookStarlight
                            onClicked: mascots.chooseRivadLook(true)
                        }
                    }
                }

                MascotMembersStrip {
                    visible: !mascots.single
                    width: parent.width
                    groups: mascots.single ? [] : mascots.memberGroups
                }
            }

            Text {
                objectName: "mascotsSingleHint"
                visible: text.length > 0
                text: mascots.singleHint
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: SettingsInk.caption
            }

            Text {
                objectName: "mascotsRulesHint"
                width: content.width
                visible: text.length > 0
                text: mascots.rulesHint
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 11
                font.italic: true
                color: SettingsInk.caption
            }
        }

        Section {
            id: islandSection
            objectName: "mascotsIslandSection"
            width: content.width
            title: mascots.text("creature_on_island")

            Item {
                objectName: "mascotsIslandMascotRow"
                width: parent.width
                implicitHeight: Math.max(islandLabel.implicitHeight, idlePicker.implicitHeight)

                Row {
                    id: islandLabel
                    anchors.left: parent.left
                    anchors.right: idlePicker.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10

                    GallerySeat {
                        anchors.verticalCenter: parent.verticalCenter
                        previewing: false

                        // What the island shows for no session, as the registry casts it.
                        MascotView {
                            objectName: "mascotsIslandPreview"
                            anchors.centerIn: parent
                            source: "claude"
                            status: "idle"
                            size: 32
                        }
                    }

                    Column {
                        width: islandLabel.width - 50
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2

                        Text {
                            text: mascots.text("creature_idle")
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: palette.windowText
                        }
                        Text {
                            width: parent.width
                            text: mascots.text("creature_idle_desc")
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: 11
                            color: SettingsInk.caption
                        }
                    }
                }

                ComboBox {
                    id: idlePicker
                    objectName: "mascotsIdlePicker"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    model: mascots.idleOptions
                    textRole: "label"
                    valueRole: "value"
                    currentIndex: count > 0 ? indexOfValue(mascots.idleSpecies) : -1
                    Accessible.name: mascots.text("creature_idle")
                    onActivated: mascots.chooseIdleSpecies(currentValue)
                }
            }

            SwitchRow {
                objectName: "mascotsKeepOnIsland"
                width: parent.width
                title: mascots.text("creature_idle_keep")
                isOn: mascots.keepOnIslandSelection
                onToggled: isOn => mascots.setKeepOnIslandSelection(isOn)
            }
        }

        Section {
            objectName: "mascotsRulesSection"
            width: content.width

            AbstractButton {
                objectName: "mascotsRulesDisclosure"
                width: parent.width
                implicitHeight: implicitContentHeight
                Accessible.name: mascots.text("creature_rules_section")
                onClicked: page.advancedOpen = !page.advancedOpen

                contentItem: Row {
                    spacing: 6

                    Text {
                        text: page.advancedOpen ? "▾" : "▸"
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: palette.windowText
                    }
                    CreatureRulesSection {
                        part: "label"
                        model: ruleSection
                    }
                }
            }

            Column {
                objectName: "mascotsRulesContent"
                visible: page.advancedOpen
                width: parent.width
                spacing: 6

                Text {
                    width: parent.width
                    text: mascots.text("creature_advanced_explainer")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 11
                    color: SettingsInk.caption
                }
                CreatureRulesSection {
                    width: parent.width
                    part: "content"
                    model: ruleSection
                }
            }
        }
    }
}
