#pragma once

#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/Time.h"
#include "TorvelCore/Support/TorvelClock.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

class QTimer;

namespace torvel {

// Which reasons to keep the app quiet (no sounds, no needs-you automation) hold right now.
// Main thread only. Idle until started; then it samples every 5 s while a quiet switch is on.
class QuietState : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList reasons READ reasonNames NOTIFY reasonsChanged)
    Q_PROPERTY(bool focusReadable READ focusReadable NOTIFY focusReadableChanged)
    Q_PROPERTY(QString sharingAppName READ sharingAppNameText NOTIFY sharingAppNameChanged)

public:
    enum class Reason { hours, focus, screenShared };

    static std::string_view rawValue(Reason reason);
    static std::optional<Reason> reasonFromRaw(std::string_view raw);
    static constexpr std::array<Reason, 3> allReasons{Reason::hours, Reason::focus, Reason::screenShared};

    struct FocusReading {
        bool active = false;
        bool readable = false;

        bool operator==(const FocusReading&) const = default;
    };

    // The host facts the rules read.
    struct HostFacts {
        TorvelClock clock = TorvelClock::system();
        // The Focus assertions file's bytes; none when it is absent or cannot be read.
        std::function<std::optional<Bytes>()> readFocusFile = [] { return std::optional<Bytes>(); };
        // Identifiers of the running applications.
        std::function<std::set<std::string>()> runningIdentifiers = [] { return std::set<std::string>(); };

        // Linux has no Focus file and no application identifiers yet, so only quiet hours can hold.
        static HostFacts production() { return {}; }
    };

    explicit QuietState(HostFacts facts, QObject* parent = nullptr);
    ~QuietState() override;

    // Created on first use with the production facts; lives until the process ends.
    static QuietState& shared();

    // The first call recomputes; later calls do nothing.
    void start();
    // Re-reads the settings and host facts, publishes what changed and starts or stops sampling.
    Q_INVOKABLE void recompute();
    // Refreshes only `focusReadable`.
    Q_INVOKABLE void probeFocusReadability();

    const std::set<Reason>& reasons() const { return currentReasons; }
    QStringList reasonNames() const;
    bool focusReadable() const { return focusIsReadable; }
    const std::optional<std::string>& sharingAppName() const { return sharingApp; }
    QString sharingAppNameText() const;
    bool isSampling() const;

    // Quiet hours ("quietHoursEnabled", "quietHoursStart", "quietHoursEnd" in minutes after
    // midnight) at `now` in the local time zone. Start equal to end is an empty window.
    static bool hoursActive(const UserDefaults& defaults, TimePoint now);
    // A Focus assertions file: (active, readable). A newer format than version 8 is unreadable.
    static FocusReading parseFocus(const Bytes& data);
    // The display name of the first screen-sharing app among the identifiers in plain text order.
    static std::optional<std::string> matchSharingApp(const std::set<std::string>& among);

    static constexpr int samplingIntervalMilliseconds = 5000;

Q_SIGNALS:
    void reasonsChanged();
    void focusReadableChanged();
    void sharingAppNameChanged();

private:
    void updateSampling(const UserDefaults& defaults);
    void publishFocusReadable(bool readable);
    void publishSharingAppName(std::optional<std::string> name);
    FocusReading readFocus() const;

    HostFacts facts;
    std::set<Reason> currentReasons;
    bool focusIsReadable = false;
    std::optional<std::string> sharingApp;
    QPointer<QTimer> timer;
    bool started = false;
};

} // namespace torvel
