pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Torvel.Card.Painting
import Torvel.SettingsUI

// The user's mascot rules in two pieces: the title row with the add menu ("label"), or the rules
// under it ("content"), one row each with its pickers and remove button, or the empty line.
Item {
    id: rules

    // "label" or "content".
    property string part: "label"
    required property CreatureRulesSectionBase model

    objectName: "creatureRulesSection_" + rules.part
    implicitWidth: rules.part === "label" ? label.implicitWidth : list.implicitWidth
    implicitHeight: rules.part === "label" ? label.implicitHeight : list.implicitHeight

    Row {
        id: label
        visible: rules.part === "label"
        spacing: 8

        Text {
            objectName: "creatureRulesTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: rules.model.title
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: palette.windowText
            Accessible.role: Accessible.Heading
        }

        Button {
            id: addButton
            objectName: "creatureRuleAddButton"
            anchors.verticalCenter: parent.verticalCenter
            flat: true
            implicitWidth: 22
            implicitHeight: 22
            padding: 4
            contentItem: VectorSymbol {
                name: "plus"
                color: palette.windowText
            }
            Accessible.name: rules.model.text("creature_rule_add")
            ToolTip.visible: hovered
            ToolTip.text: rules.model.text("creature_rule_add")
            onClicked: addMenu.popup(addButton, 0, addButton.height)
        }
    }

    Menu {
        id: addMenu
        objectName: "creatureRuleAddMenu"

        Menu {
            id: cliMenu
            objectName: "creatureRuleAddCLI"
            title: rules.model.text("creature_rule_add_cli")

            Repeater {
                model: rules.model.cliTools
                delegate: MenuItem {
                    required property var modelData
                    objectName: "creatureRuleAddCLI_" + modelData.source
                    text: modelData.label
                    onTriggered: rules.model.addCLI(modelData.source)
                }
                onItemAdded: (index, item) => cliMenu.insertItem(index, item)
            }
        }

        Menu {
            id: projectMenu
            objectName: "creatureRuleAddProject"
            title: rules.model.text("creature_rule_add_project")

            Repeater {
                model: rules.model.offeredProjects
                delegate: MenuItem {
                    required property var modelData
                    objectName: "creatureRuleAddProject_" + modelData.label
                    text: modelData.label
                    ToolTip.visible: hovered
                    ToolTip.text: modelData.key
                    onTriggered: rules.model.addProject(modelData.key)
                }
                onItemAdded: (index, item) => projectMenu.insertItem(index, item)
            }
            MenuSeparator {
                visible: rules.model.offeredProjects.length > 0
                height: visible ? implicitHeight : 0
            }
            MenuItem {
                objectName: "creatureRuleAddOtherFolder"
                text: rules.model.text("creature_rule_add_project_other")
                onTriggered: rules.model.addOtherFolder(rules.Window.window)
            }
        }
    }

    Column {
        id: list
        visible: rules.part === "content"
        width: rules.width
        spacing: 10

        Text {
            objectName: "creatureRulesEmpty"
            visible: rules.model.empty
            width: list.width
            text: rules.model.emptyText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: SettingsInk.caption
        }

        Repeater {
            model: rules.model.rows

            delegate: Column {
                id: row
                required property var modelData
                objectName: "creatureRuleRow_" + row.modelData.id
                width: list.width
                spacing: 6

                Row {
                    width: row.width
                    spacing: 8

                    VectorSymbol {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 14
                        height: 11
                        name: row.modelData.symbol
                        color: SettingsInk.caption
                        Accessible.ignored: true
                    }
                    Text {
                        objectName: "creatureRuleTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        width: row.width - 14 - scopeName.implicitWidth - 24
                        text: row.modelData.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 12
                        color: palette.windowText
                        ToolTip.visible: titleHover.hovered
                        ToolTip.text: row.modelData.tooltip
                        HoverHandler { id: titleHover }
                    }
                    Text {
                        id: scopeName
                        objectName: "creatureRuleScope"
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.scopeName
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        color: SettingsInk.caption
                    }
                }

                Row {
                    spacing: 8

                    // Each picker reads its choice once its entries are there: asked before, it finds none.
                    ComboBox {
                        objectName: "creatureRuleAssignment"
                        width: 150
                        model: row.modelData.assignmentOptions
                        textRole: "label"
                        valueRole: "value"
                        currentIndex: count > 0 ? indexOfValue(row.modelData.assignment) : -1
                        onActivated: rules.model.chooseAssignment(row.modelData.id, currentValue)
                    }
                    ComboBox {
                        objectName: "creatureRuleSpecies"
                        visible: row.modelData.picksSpecies
                        width: 150
                        model: row.modelData.speciesOptions
                        textRole: "label"
                        valueRole: "value"
                        currentIndex: count > 0 ? indexOfValue(row.modelData.species) : -1
                        onActivated: rules.model.chooseSpecies(row.modelData.id, currentValue)
                    }
                    ComboBox {
                        objectName: "creatureRulePool"
                        visible: !row.modelData.picksSpecies
                        width: 150
                        model: row.modelData.poolOptions
                        textRole: "label"
                        valueRole: "value"
                        currentIndex: count > 0 ? indexOfValue(row.modelData.pool) : -1
                        onActivated: rules.model.choosePool(row.modelData.id, currentValue)
                    }
                    Button {
                        objectName: "creatureRuleRemove"
                        flat: true
                        implicitWidth: 22
                        implicitHeight: 22
                        padding: 4
                        contentItem: VectorSymbol {
                            name: "xmark.circle"
                            color: SettingsInk.caption
                        }
                        Accessible.name: rules.model.text("creature_rule_remove")
                        ToolTip.visible: hovered
                        ToolTip.text: rules.model.text("creature_rule_remove")
                        onClicked: rules.model.remove(row.modelData.id)
                    }
                }
            }
        }
    }
}
