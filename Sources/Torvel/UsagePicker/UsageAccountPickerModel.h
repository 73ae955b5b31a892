#pragma once

#include "TorvelCore/AccountUsage/Accounts/UsageSelection.h"
#include "TorvelCore/AccountUsage/Model/UsageCandidate.h"
#include "TorvelCore/Support/Time.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QWindow>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// moc reads this header as C++17 and cannot parse the comparison headers the identifier brings in.
#ifndef Q_MOC_RUN
#include "TorvelCore/Support/UUID.h"
#endif

namespace torvel {

class UsageInteractionCoordinator;

// The usage account picker of the island's usage header and the menu in its popover: which accounts
// the panel shows, which one is main, forgetting accounts signed in nowhere. It owns no usage data:
// its creator hands in the candidates, the selection and the time, and hears every choice through
// `Actions`. The popover's openness is registered with the usage interaction coordinator through
// `Interaction`. Main thread only.
class UsageAccountPickerModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(bool hovered READ isHovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool compactHeader READ compactHeader NOTIFY changed)
    Q_PROPERTY(QString selectorFocus READ selectorFocus CONSTANT)
    Q_PROPERTY(QString doneFocus READ doneFocus CONSTANT)
    Q_PROPERTY(QString selectorLabel READ selectorLabel NOTIFY changed)
    Q_PROPERTY(QString selectorValue READ selectorValue NOTIFY openChanged)
    // The menu's focus identifier: "usage-tick-<id>", "usage-forget-<id>", "usage-clear" or Done's.
    Q_PROPERTY(QString menuFocus READ menuFocus WRITE setMenuFocus NOTIFY menuFocusChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QVariantList mainOptions READ mainOptions NOTIFY changed)
    Q_PROPERTY(int mainIndex READ mainIndex NOTIFY changed)
    Q_PROPERTY(bool hasCandidates READ hasCandidates NOTIFY changed)
    Q_PROPERTY(bool canClear READ canClear NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(QString missingText READ missingText NOTIFY changed)
    // The menu's fixed words: title, mainAccount, instruction, empty, settings, settingsSpoken,
    // order, clear, clearSpoken, done.
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)

public:
    struct Actions {
        std::function<void(const std::string& id, bool selected)> onSet;
        std::function<void()> onClear;
        std::function<void()> onOpenSettings;
        std::function<void(const std::optional<std::string>& id)> onSetMain;
        std::function<void(const std::string& id)> onForget;
    };

    // The usage interaction coordinator's `synchronize(owner:open:)` and `release(owner:)`.
    struct Interaction {
        std::function<void(const UUID& owner, bool open)> synchronize;
        std::function<void(const UUID& owner)> release;
    };

    UsageAccountPickerModel(Actions actions, Interaction interaction, QString selectorFocus = QStringLiteral("usage-selector"),
                            QObject* parent = nullptr);

    // Registers with the coordinator and closes on its resets; the coordinator outlives the picker.
    void follow(UsageInteractionCoordinator& coordinator);

    void setCandidates(std::vector<UsageCandidate> candidates);
    void setSelection(UsageSelection selection);
    void setNow(TimePoint now);
    void setCompactHeader(bool compact);

    const UUID& owner() const { return ownerID; }
    bool isOpen() const { return shown; }
    bool isHovered() const { return pointerOver; }
    bool isMounted() const { return mounted; }
    bool compactHeader() const { return compact; }
    QString selectorFocus() const { return selectorID; }
    QString doneFocus() const;
    QString selectorLabel() const;
    QString selectorValue() const;
    QString menuFocus() const { return focusID; }
    void setMenuFocus(const QString& focus);
    QVariantList rows() const;
    QVariantList mainOptions() const;
    int mainIndex() const;
    bool hasCandidates() const { return !candidateList.empty(); }
    bool canClear() const { return !currentSelection.orderedIDs.empty(); }
    QString totalText() const;
    QString missingText() const;
    QVariantMap texts() const;

    // A click on the selector, or its activate key.
    Q_INVOKABLE void activate();
    // The system dismissed the popover (a press outside it, the focus elsewhere): the focus comes
    // back unless that press landed on something that takes the focus.
    Q_INVOKABLE void dismissed(QWindow* popup);
    // Done, and Escape on the selector or in the popover.
    Q_INVOKABLE void close(bool returnFocus);
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void disappeared();
    Q_INVOKABLE void setHovered(bool hovered);

    // The menu's controls.
    Q_INVOKABLE void menuAppeared();
    Q_INVOKABLE void tick(const QString& id, bool selected);
    Q_INVOKABLE void clearAll();
    Q_INVOKABLE void chooseMain(int index);
    Q_INVOKABLE void forget(const QString& id);

public Q_SLOTS:
    // The coordinator's `resetID` changed: every picker closes, none takes the focus.
    void coordinatorReset();

Q_SIGNALS:
    void changed();
    void openChanged();
    void hoveredChanged();
    void menuFocusChanged();
    // The focus goes back to the selector, after the event that closed the popover.
    void focusSelectorRequested();

private:
    void setOpen(bool open);
    void release();

    Actions actions;
    Interaction interaction;
    QString selectorID;
    UUID ownerID = UUID::random();
    std::vector<UsageCandidate> candidateList;
    UsageSelection currentSelection;
    TimePoint currentTime{};
    bool compact = false;
    bool shown = false;
    bool pointerOver = false;
    bool mounted = false;
    QString focusID;
};

} // namespace torvel
