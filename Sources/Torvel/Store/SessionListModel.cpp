#include "Torvel/Store/SessionListModel.h"

#include "Torvel/Store/AppState.h"

#include <algorithm>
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
    // Only the rows whose card moved are announced, each run of them at once.
    int first = -1;
    for (int row = 0; row <= static_cast<int>(ids.size()); ++row) {
        bool moved = false;
        if (row < static_cast<int>(ids.size())) {
            const std::uint64_t revision = store.cardRevision(ids[static_cast<std::size_t>(row)]);
            moved = std::exchange(revisions[static_cast<std::size_t>(row)], revision) != revision;
        }
        if (moved && first < 0) first = row;
        if (!moved && first >= 0) {
            Q_EMIT dataChanged(index(first), index(row - 1));
            first = -1;
        }
    }
}

} // namespace torvel
