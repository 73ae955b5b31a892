#include "Torvel/Store/SessionListModel.h"

#include "Torvel/Store/AppState.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

namespace torvel {

SessionListModel::SessionListModel(const AppState& store) : store(store) {
    connect(&store, &AppState::sessionsChanged, this, &SessionListModel::follow);
}

int SessionListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(ids.size());
}

QVariant SessionListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= ids.size()) return {};
    const std::string& id = ids[static_cast<std::size_t>(index.row())];
    auto card = store.sessionMap().find(id);
    if (card == store.sessionMap().end()) return {};
    const SessionSnapshot& session = card->second;
    switch (role) {
    case idRole: return QString::fromStdString(id);
    case Qt::DisplayRole:
    case titleRole: return QString::fromStdString(session.displayTitle(id, std::nullopt));
    case statusRole: {
        const std::string_view status = rawValue(session.status);
        return QString::fromUtf8(status.data(), static_cast<qsizetype>(status.size()));
    }
    case sourceRole: return QString::fromStdString(session.source);
    default: return {};
    }
}

QHash<int, QByteArray> SessionListModel::roleNames() const {
    return {{idRole, "sessionId"}, {titleRole, "title"}, {statusRole, "status"}, {sourceRole, "source"}};
}

void SessionListModel::follow() {
    // When the revisions name the few cards that moved since the last follow, no card went: a
    // card that came gets a row of its own, and only the named rows are looked at.
    if (const std::optional<std::set<std::string>> moved = cursor.look(store.cardRevisions)) {
        // The moved ids come in order, so each row is sought from the one before; the rows of
        // moved cards already listed are announced after the new rows are in.
        std::vector<std::size_t> named;
        std::size_t from = 0;
        for (const std::string& id : *moved) {
            const auto at = std::lower_bound(ids.begin() + static_cast<std::ptrdiff_t>(from), ids.end(), id);
            const auto row = static_cast<std::size_t>(at - ids.begin());
            if (at != ids.end() && *at == id) {
                named.push_back(row);
            } else if (store.sessionMap().contains(id)) {
                beginInsertRows(QModelIndex(), static_cast<int>(row), static_cast<int>(row));
                ids.insert(at, id);
                revisions.insert(revisions.begin() + static_cast<std::ptrdiff_t>(row), store.cardRevision(id));
                endInsertRows();
                // The rows named before this one are above it, so their numbers stand.
            }
            from = row;
        }
        announceMovedRows(named);
        return;
    }
    // Most changes touch a card, not the set of cards: compared in place, they copy no id.
    const AppState::Sessions& cards = store.sessionMap();
    const bool sameCards = cards.size() == ids.size() &&
                           std::equal(cards.begin(), cards.end(), ids.begin(),
                                      [](const auto& card, const std::string& id) { return card.first == id; });
    if (!sameCards) {
        std::vector<std::string> current;
        current.reserve(cards.size());
        for (const auto& [id, session] : cards) current.push_back(id);
        beginResetModel();
        ids = std::move(current);
        revisions.clear();
        for (const std::string& id : ids) revisions.push_back(store.cardRevision(id));
        endResetModel();
        return;
    }
    std::vector<std::size_t> every(ids.size());
    for (std::size_t row = 0; row < every.size(); ++row) every[row] = row;
    announceMovedRows(every);
}

// Of the rows given in order, only those whose card moved are announced, each run of them at once.
void SessionListModel::announceMovedRows(const std::vector<std::size_t>& rows) {
    std::optional<std::size_t> first;
    std::size_t last = 0;
    for (const std::size_t row : rows) {
        const std::uint64_t revision = store.cardRevision(ids[row]);
        if (std::exchange(revisions[row], revision) == revision) continue;
        if (first && row != last + 1) {
            Q_EMIT dataChanged(index(static_cast<int>(*first)), index(static_cast<int>(last)));
            first.reset();
        }
        if (!first) first = row;
        last = row;
    }
    if (first) Q_EMIT dataChanged(index(static_cast<int>(*first)), index(static_cast<int>(last)));
}

} // namespace torvel
