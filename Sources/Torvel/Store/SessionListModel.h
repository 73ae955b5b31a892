#pragma once

#include "TorvelCore/Session/MovedCardsCursor.h"

#include <QAbstractListModel>

#include <cstdint>
#include <string>
#include <vector>

namespace torvel {

class AppState;

// The store's cards as a list for the views, in the order of their ids. It follows the store's
// `sessionsChanged`: a card that came is a row inserted, any other change of which cards exist
// resets it, and a change of the same cards' values refreshes the rows whose card revision moved.
class SessionListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { idRole = Qt::UserRole + 1, titleRole, statusRole, sourceRole };

    explicit SessionListModel(const AppState& store);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The id of the card in that row.
    const std::string& sessionId(int row) const { return ids.at(static_cast<std::size_t>(row)); }

private:
    void follow();
    void announceMovedRows(const std::vector<std::size_t>& rows);

    const AppState& store;
    std::vector<std::string> ids;
    // Each row's card revision as last announced.
    std::vector<std::uint64_t> revisions;
    // The store's latest card revision as of the last follow, once the rows stand for its cards.
    MovedCardsCursor cursor{MovedCardsCursor::NewCards::named};
};

} // namespace torvel
