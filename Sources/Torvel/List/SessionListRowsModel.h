#pragma once

#include "TorvelCore/List/CollapsedStripFace.h"
#include "TorvelCore/List/ListRow.h"

#include <QAbstractListModel>
#include <QString>
#include <QVariantMap>

#include <vector>

namespace torvel {

// What a delegate of the list draws for one row.
struct ListRowContent {
    SessionListView::ListRow row;
    // The header's text in capitals, the placeholder card's title, or a line's text.
    QString title;
    // The card's state word, or the folded strip's summary.
    QString detail;
    // The section's own label, which the fold and hover actions name.
    QString sectionLabel;
    int count = 0;
    bool userPinned = false;
    bool pinnable = false;
    bool hovered = false;
    // A folded group's status dots.
    std::vector<CollapsedStripFace::Dot> dots;
    // A header's or strip's face beside its name: {markKind: "none" | "app" | "family" | "hue",
    // markSource (the agent whose icon it shows), markHue, appWord, spoken (the accessible name), foldState, actions (their spoken
    // names), actionKeys, archivable (some card can be archived), parked (a folded group with priority cards)}.
    QVariantMap face;

    bool operator==(const ListRowContent&) const = default;
};

// The list's keyed rows. A new set of rows is applied as removals, inserts and moves, so the
// delegates of rows that stay keep their state and the view's transitions run; a row whose key
// stays but whose content changed is refreshed in place.
class SessionListRowsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        kindRole = Qt::UserRole + 1,
        keyRole,
        sessionIdRole,
        titleRole,
        detailRole,
        sectionLabelRole,
        countRole,
        userPinnedRole,
        pinnableRole,
        hoveredRole,
        opensListRole,
        dotsRole,
        faceRole,
        blockPlaceRole,
        closesBlockRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(rows.size()); }
    const std::vector<ListRowContent>& contents() const { return rows; }
    void apply(std::vector<ListRowContent> next);

    static QString kindName(SessionListView::ListRow::Kind kind);

Q_SIGNALS:
    void countChanged();

private:
    // Removes, inserts and moves rows until their keys are those of `next`.
    void applyEdits(const std::vector<ListRowContent>& next);

    std::vector<ListRowContent> rows;
};

} // namespace torvel
