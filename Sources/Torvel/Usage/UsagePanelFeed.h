#pragma once

#include "TorvelCore/AccountUsage/UsageCandidate.h"
#include "TorvelCore/AccountUsage/UsageSelection.h"

#include <QObject>

#include <optional>
#include <string>
#include <vector>

namespace torvel {

// What the usage area of the island is built from: the accounts read now, the user's selection,
// whether a reading is on its way, the login notices and the open details drawer. Until the usage
// readers feed it, it offers no account, so the island shows no usage rather than made-up figures.
// Main thread only.
class UsagePanelFeed : public QObject {
    Q_OBJECT

public:
    struct Readings {
        std::vector<UsageCandidate> candidates;
        UsageSelection selection;
        bool readingPending = false;
        std::vector<std::string> loginNotices;
        std::optional<std::string> openDetailsAccount;

        bool operator==(const Readings&) const = default;
    };

    explicit UsagePanelFeed(QObject* parent = nullptr);

    static UsagePanelFeed& shared();

    const Readings& readings() const { return current; }
    void setReadings(Readings readings);

Q_SIGNALS:
    void changed();

private:
    Readings current;
};

} // namespace torvel
