#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqml.h>

namespace torvel {

// One shown tab as the bar's view draws it: what `PanelTabBar` decided for it, in Qt's terms.
class TabButtonModel {
    Q_GADGET
    QML_VALUE_TYPE(tabButtonModel)
    Q_PROPERTY(QString tab MEMBER tab CONSTANT)
    Q_PROPERTY(QString word MEMBER word CONSTANT)
    Q_PROPERTY(int count MEMBER count CONSTANT)
    Q_PROPERTY(QString countText MEMBER countText CONSTANT)
    Q_PROPERTY(bool selected MEMBER selected CONSTANT)
    Q_PROPERTY(bool hasTidyPlan MEMBER hasTidyPlan CONSTANT)
    Q_PROPERTY(QString menuTitle MEMBER menuTitle CONSTANT)
    Q_PROPERTY(QStringList archivable MEMBER archivable CONSTANT)
    Q_PROPERTY(int staying MEMBER staying CONSTANT)
    Q_PROPERTY(QString focusId MEMBER focusId CONSTANT)
    Q_PROPERTY(QString hint MEMBER hint CONSTANT)
    Q_PROPERTY(QString accessibilityValue MEMBER accessibilityValue CONSTANT)

public:
    // The tab's raw value ("all", "working", ...).
    QString tab;
    QString word;
    int count = 0;
    QString countText;
    bool selected = false;
    bool hasTidyPlan = false;
    // Empty while there is nothing to archive.
    QString menuTitle;
    // The tidy plan, when the tab has one: the ids that would be archived and how many cards stay.
    QStringList archivable;
    int staying = 0;
    QString focusId;
    QString hint;
    QString accessibilityValue;

    bool operator==(const TabButtonModel&) const = default;
};

// The views read a list of tab models as a sequence of `tabButtonModel`s.
struct TabButtonModelList {
    Q_GADGET
    QML_ANONYMOUS
    QML_FOREIGN(QList<torvel::TabButtonModel>)
    QML_SEQUENTIAL_CONTAINER(torvel::TabButtonModel)
};

} // namespace torvel
