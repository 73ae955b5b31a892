#pragma once

#include "TorvelCore/AccountUsage/Accounts/UsageSelection.h"
#include "TorvelCore/AccountUsage/Model/UsageCandidate.h"
#include "TorvelCore/Support/Time.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// What the usage area of the island is built from: the accounts read now, the user's selection,
// whether a reading is on its way and the login notices. Until the usage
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

        bool operator==(const Readings&) const = default;
    };

    using Clock = std::function<TimePoint()>;

    // `clock` is the usage time the first pick judges recency by.
    explicit UsagePanelFeed(QObject* parent = nullptr, Clock clock = {});

    static UsagePanelFeed& shared();

    const Readings& readings() const { return current; }
    // New readings; their accounts may make the selection's first pick.
    void setReadings(Readings readings);

    // While "showUsageStats" is on, a selection never initialised ticks its first account from the
    // current candidates; otherwise nothing changes.
    void initializeUsageSelectionIfNeeded(TimePoint now);

Q_SIGNALS:
    void changed();

private:
    Clock clock;
    Readings current;
};

} // namespace torvel
