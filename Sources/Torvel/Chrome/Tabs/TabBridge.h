#pragma once

#include "Torvel/Chrome/Tabs/TabButtonModel.h"
#include "Torvel/Chrome/Tabs/TabPressResult.h"
#include "Torvel/Chrome/Tabs/TabRowFrames.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// What the tab row's views ask of the tab rules: the tabs to show, a press, the row's frames, the
// faces' colours and fonts, the door and the lines under the row. One per engine, made by the
// engine for `Torvel.Chrome.Tabs`' views. Main thread only.
class TabBridge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The language the tab row's words are drawn in; the words below take it.
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)

public:
    explicit TabBridge(QObject* parent = nullptr);

    QString language() const;

    Q_INVOKABLE QColor tabIdentity(const QString& tab) const;
    Q_INVOKABLE double rungGap(const QString& rung) const;
    Q_INVOKABLE double rungPadding(const QString& rung) const;
    Q_INVOKABLE double rungDotGap(const QString& rung) const;

    // The shown tabs. The four id lists are the cards of the working, pending, done and priority tabs.
    Q_INVOKABLE QList<torvel::TabButtonModel> tabBarTabs(const QStringList& working, const QStringList& pending,
                                                         const QStringList& done, const QStringList& priority,
                                                         const QStringList& visible, const QStringList& selection,
                                                         bool invertClick, const QStringList& pinnedIds,
                                                         bool hasArchiveAction, const QString& language) const;
    Q_INVOKABLE torvel::TabPressResult pressTab(const QStringList& selection, const QString& tab, bool commandHeld,
                                                bool invertClick) const;
    // The group's and the door's places in a row of the given size.
    Q_INVOKABLE torvel::TabRowFrames tabRowPlacement(double width, double height, const QSizeF& comfortable,
                                                     const QSizeF& tight, const QSizeF& door) const;

    Q_INVOKABLE QColor tabFaceLineColor(bool selected, bool hovered, bool pressed) const;
    Q_INVOKABLE QColor tabWashFill(bool hovered, bool pressed) const;
    // "lit" or "ring".
    Q_INVOKABLE QString tabFaceDot(int count) const;
    Q_INVOKABLE bool tabShowsDotAndCount(const QString& tab) const;
    Q_INVOKABLE QFont tabWordFont() const;
    Q_INVOKABLE QFont tabCountFont(bool selected) const;

    // Archived door and tab lines.
    Q_INVOKABLE bool doorShowsLiveSeat(int count) const;
    Q_INVOKABLE QString doorCountText(int count) const;
    Q_INVOKABLE QString residueWords(int groups, int cards, const QString& language) const;
    Q_INVOKABLE QString emptyWords(const QStringList& selection, const QString& language) const;

Q_SIGNALS:
    void languageChanged();
};

} // namespace torvel
