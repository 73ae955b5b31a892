/*
 * Holds the list's rows and tells the views how each new set differs from the last. apply first
 * has applyEdits bring the keys into the new order, then replaces differing contents in place, so
 * structural signals come before dataChanged. Views read the result back through data, whose roles
 * carry the names given in roleNames.
 */
#include "Torvel/List/SessionListRowsModel.h"

#include "TorvelCore/List/RowsEdit.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace torvel {

int SessionListRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

// These are the words kindRole hands out, so a changed word reaches whatever compares it. A value
// outside the enum falls past the switch and gives an empty string.
QString SessionListRowsModel::kindName(SessionListView::ListRow::Kind kind) {
    using Kind = SessionListView::ListRow::Kind;
    switch (kind) {
    case Kind::header: return QStringLiteral("header");
    case Kind::strip: return QStringLiteral("strip");
    case Kind::card: return QStringLiteral("card");
    case Kind::landing: return QStringLiteral("landing");
    case Kind::justDoneHeader: return QStringLiteral("justDoneHeader");
    case Kind::tabEmptyLine: return QStringLiteral("tabEmptyLine");
    case Kind::tabResidueLine: return QStringLiteral("tabResidueLine");
    case Kind::expandLink: return QStringLiteral("expandLink");
    }
    return {};
}

QVariant SessionListRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    const ListRowContent& content = rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case kindRole: return kindName(content.row.kind);
    case keyRole: return QString::fromStdString(content.row.key);
    case sessionIdRole: return QString::fromStdString(content.row.sessionId);
    // The display role is not among roleNames, so it serves callers that ask by number.
    case Qt::DisplayRole:
    case titleRole: return content.title;
    case detailRole: return content.detail;
    case sectionLabelRole: return content.sectionLabel;
    case countRole: return content.count;
    case userPinnedRole: return content.userPinned;
    case pinnableRole: return content.pinnable;
    case hoveredRole: return content.hovered;
    case opensListRole: return content.row.opensList;
    case blockPlaceRole: return content.row.blockPlace;
    case closesBlockRole: return content.row.closesBlock;
    case dotsRole: {
        QVariantList dots;
        // Each dot becomes a map that QML can read by name; the colour is passed with its length,
        // so it needs no terminating zero.
        for (const CollapsedStripFace::Dot& dot : content.dots) {
            dots.push_back(QVariantMap{{QStringLiteral("colour"), QString::fromUtf8(dot.colour.data(), static_cast<qsizetype>(dot.colour.size()))},
                                       {QStringLiteral("filled"), dot.filled},
                                       {QStringLiteral("glow"), dot.glow}});
        }
        return dots;
    }
    case faceRole: return content.face;
    default: return {};
    }
}

QHash<int, QByteArray> SessionListRowsModel::roleNames() const {
    return {{kindRole, "kind"},         {keyRole, "key"},
            {sessionIdRole, "sessionId"}, {titleRole, "title"},
            {detailRole, "detail"},     {sectionLabelRole, "sectionLabel"},
            {countRole, "count"},       {userPinnedRole, "userPinned"},
            {pinnableRole, "pinnable"}, {hoveredRole, "hovered"},
            {opensListRole, "opensList"},
            {dotsRole, "dots"},
            {faceRole, "face"},         {blockPlaceRole, "blockPlace"},
            {closesBlockRole, "closesBlock"}};
}

// Takes the new rows by value, because their contents are moved out one by one once the keys
// agree.
void SessionListRowsModel::apply(std::vector<ListRowContent> next) {
    const int countBefore = count();
    // Most rebuilds keep every row's key where it was: only contents change then.
    const bool sameKeys = std::equal(rows.begin(), rows.end(), next.begin(), next.end(),
                                     [](const ListRowContent& held, const ListRowContent& coming) {
                                         return held.row.key == coming.row.key;
                                     });
    // Must run before the loop below, which pairs rows by position and relies on both lists having
    // the same length and keys.
    if (!sameKeys) applyEdits(next);
    for (std::size_t at = 0; at < rows.size(); ++at) {
        // Rows just inserted already equal their new content and raise no second signal.
        if (rows[at] == next[at]) continue;
        rows[at] = std::move(next[at]);
        const QModelIndex changed = index(static_cast<int>(at));
        Q_EMIT dataChanged(changed, changed);
    }
    // Compared over the whole pass, so a removal and an insert that cancel out announce nothing.
    if (count() != countBefore) Q_EMIT countChanged();
}

void SessionListRowsModel::applyEdits(const std::vector<ListRowContent>& next) {
    std::vector<std::string> before;
    before.reserve(rows.size());
    for (const ListRowContent& content : rows) before.push_back(content.row.key);
    std::vector<std::string> after;
    after.reserve(next.size());
    // The views point into the keys of `next`, which must therefore stay unchanged until the edits
    // are done. Should a key occur twice, emplace keeps its first position.
    std::unordered_map<std::string_view, std::size_t> nextByKey;
    for (std::size_t at = 0; at < next.size(); ++at) {
        after.push_back(next[at].row.key);
        nextByKey.emplace(next[at].row.key, at);
    }
    // Each edit's positions are used on the rows as the edits before it left them, so the order
    // matters. Qt needs the rows changed between the begin and end calls to keep its views in
    // step.
    for (const RowsEdit& edit : rowsEdits(before, after)) {
        switch (edit.kind) {
        case RowsEdit::Kind::remove:
            beginRemoveRows({}, edit.from, edit.from);
            rows.erase(rows.begin() + edit.from);
            endRemoveRows();
            break;
        case RowsEdit::Kind::insert:
            beginInsertRows({}, edit.to, edit.to);
            // Copied, not moved, since apply still compares against this element.
            rows.insert(rows.begin() + edit.to, next[nextByKey.at(edit.key)]);
            endInsertRows();
            break;
        case RowsEdit::Kind::move: {
            beginMoveRows({}, edit.from, edit.from, {}, edit.to);
            ListRowContent moving = std::move(rows[static_cast<std::size_t>(edit.from)]);
            rows.erase(rows.begin() + edit.from);
            rows.insert(rows.begin() + edit.to, std::move(moving));
            endMoveRows();
            break;
        }
        }
    }
}

} // namespace torvel
