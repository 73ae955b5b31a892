#pragma once

#include "Torvel/Approvals/ResolutionCenter.h"
#include "Torvel/Card/PriorityMarkPreview.h"
#include "Torvel/Card/SessionCardPresentation.h"
#include "Torvel/Chrome/LimitNoticePlan.h"
#include "Torvel/List/DocumentRemark.h"
#include "Torvel/List/Drag/SessionListDragController.h"
#include "Torvel/List/SessionListKeys.h"
#include "Torvel/List/SessionListReads.h"
#include "Torvel/List/SessionListRowMemo.h"
#include "Torvel/List/SessionListRowsModel.h"
#include "Torvel/Menus/MenuItem.h"
#include "Torvel/Panel/Height/PanelHeightLayout.h"
#include "TorvelCore/List/CardFrameStore.h"
#include "TorvelCore/List/CompletionMeasurement.h"
#include "TorvelCore/List/PlateMeasurement.h"
#include "TorvelCore/List/GroupHeaderMenuModel.h"
#include "TorvelCore/List/GroupedSessions.h"
#include "TorvelCore/List/ListCardFacts.h"
#include "TorvelCore/List/NeedsYouTravelBox.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace torvel {

class AppState;
class PanelHeightBudget;

// The model behind the open panel's session list: it turns the store's cards into sections and
// keyed rows, charges the list's heights to the panel's height budget and keeps the list's own
// state (folds, the hovered header, measured card frames). Every store signal and setting the
// grouping reads schedules a rebuild; the rebuilds of one event-loop turn run once, at its end.
class SessionListController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* store READ storeObject WRITE setStoreObject NOTIFY storeChanged)
    // The store's usage state, for the footer rows that read the account meters alone.
    Q_PROPERTY(QObject* usage READ usageObject NOTIFY storeChanged)
    Q_PROPERTY(QObject* budget READ budgetObject WRITE setBudgetObject NOTIFY budgetChanged)
    Q_PROPERTY(QString onlySessionId READ onlySessionIdForViews WRITE setOnlySessionIdForViews NOTIFY
                   onlySessionIdChanged)
    Q_PROPERTY(bool dragInProgress READ dragInProgress WRITE setDragInProgress NOTIFY dragInProgressChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool menusActive MEMBER menusActiveValue NOTIFY menusActiveChanged)
    Q_PROPERTY(torvel::SessionListRowsModel* rows READ rows CONSTANT)
    Q_PROPERTY(torvel::SessionListRowsModel* plateRows READ plateRows CONSTANT)
    Q_PROPERTY(bool hasPlate READ hasPlate NOTIFY rebuilt)
    Q_PROPERTY(QString plateLabel READ plateLabel NOTIFY rebuilt)
    Q_PROPERTY(int plateCount READ plateCount NOTIFY rebuilt)
    Q_PROPERTY(bool plateScrolls READ plateScrolls NOTIFY rebuilt)
    // The emptied plate folds away under its clip; never while the user works in one of its cards.
    Q_PROPERTY(bool plateReleasing READ plateReleasing NOTIFY rebuilt)
    // How each cooling plate card looks now, by session id: {saturation, opacity, takesPointer}.
    Q_PROPERTY(QVariantMap plateCooling READ plateCooling NOTIFY rebuilt)
    Q_PROPERTY(bool drawable READ drawable NOTIFY rebuilt)
    Q_PROPERTY(double plateViewport READ plateViewport NOTIFY rebuilt)
    Q_PROPERTY(double restViewport READ restViewport NOTIFY rebuilt)
    Q_PROPERTY(double footerCeiling READ footerCeiling NOTIFY rebuilt)
    // The window's usable height, 0 before the window controller first sized the panel.
    Q_PROPERTY(double usableHeight READ usableHeight NOTIFY rebuilt)
    Q_PROPERTY(QVariantMap tabMembership READ tabMembershipForViews NOTIFY rebuilt)
    Q_PROPERTY(QStringList optionalTabs READ optionalTabs NOTIFY rebuilt)
    Q_PROPERTY(QStringList tabSelection READ tabSelectionForViews NOTIFY rebuilt)
    Q_PROPERTY(bool tabClickCombines READ tabClickCombines NOTIFY rebuilt)
    Q_PROPERTY(QStringList pinnedIds READ pinnedIdsForViews NOTIFY rebuilt)
    Q_PROPERTY(int archivedCount READ archivedCount NOTIFY rebuilt)
    // The archived-sessions list: maps of "id", "title" and "agoLine" ("Archived 2h ago", empty
    // without an archive date), newest first; its header in capitals of the app's language.
    Q_PROPERTY(QVariantList archivedRows READ archivedRowsForViews NOTIFY rebuilt)
    Q_PROPERTY(QString archivedHeader READ archivedHeader NOTIFY rebuilt)
    Q_PROPERTY(int tabResidueGroups READ tabResidueGroups NOTIFY rebuilt)
    Q_PROPERTY(int tabResidueCards READ tabResidueCards NOTIFY rebuilt)
    // The notice above the groups when drawn sessions stopped at their usage limit (list mode).
    Q_PROPERTY(bool hasLimitNotice READ hasLimitNotice NOTIFY rebuilt)
    Q_PROPERTY(int limitNoticeCount READ limitNoticeCount NOTIFY rebuilt)
    Q_PROPERTY(bool hasClaudeNotice READ hasClaudeNotice NOTIFY rebuilt)
    Q_PROPERTY(QVariant limitNoticeSentence READ limitNoticeSentence NOTIFY rebuilt)
    Q_PROPERTY(bool limitFiltering READ limitFiltering NOTIFY rebuilt)
    // "showUsageStats": the footer shows the usage document.
    Q_PROPERTY(bool showsUsage READ showsUsage NOTIFY rebuilt)
    // The undo notice at the top of the footer ("Archived", "Card moved"...), empty while
    // nothing can be undone here: every kind on the whole list, a card's archive alone on a
    // single card.
    Q_PROPERTY(QString undoNotice READ undoNotice NOTIFY rebuilt)
    Q_PROPERTY(torvel::SessionListDragController* drag READ drag CONSTANT)
    // The list's scroll view, which a drag scrolls near its edges.
    Q_PROPERTY(QObject* scroller READ scroller WRITE setScroller NOTIFY scrollerChanged)
    // How the folded groups' strips draw their priority mark (`PriorityStripMark::forViews`).
    Q_PROPERTY(QVariantMap priorityStripMark READ priorityStripMark NOTIFY priorityStripChanged)

public:
    explicit SessionListController(QObject* parent = nullptr);
    ~SessionListController() override;

    // Neighbouring subsystems' answers; tests and later subsystems replace them.
    SessionListReads reads = SessionListReads::standIn();
    // Replaces the reads and follows the after-glow they name.
    void setReads(SessionListReads next);
    // The move of a dropped or stepped card: by default the store's arrangement stores it.
    std::function<void(const MoveActions::CardMove& move, bool announce)> storeCardMove =
        [this](const MoveActions::CardMove& move, bool announce) {
            if (AppState* target = store()) storeArrangementMove(*target, move, announce);
        };

    AppState* store() const;
    void setStore(AppState* store);
    QObject* storeObject() const;
    QObject* usageObject() const;
    void setStoreObject(QObject* store);
    PanelHeightBudget* budget() const;
    QObject* budgetObject() const;
    void setBudgetObject(QObject* budget);
    const std::optional<std::string>& onlySessionId() const { return onlySessionIdValue; }
    void setOnlySessionId(std::optional<std::string> id);
    QString onlySessionIdForViews() const;
    void setOnlySessionIdForViews(const QString& id);
    // A card or group drag holds the folds still.
    bool dragInProgress() const { return dragInProgressValue; }
    void setDragInProgress(bool dragging);

    // While the list is not on screen (the panel closed) rebuilds wait until it shows again, so a
    // hook event costs the list nothing then.
    bool active() const { return activeValue; }
    void setActive(bool active);

    SessionListRowsModel* rows() { return &rowsModel; }
    SessionListRowsModel* plateRows() { return &plateModel; }
    bool hasPlate() const { return plate.has_value(); }
    QString plateLabel() const;
    int plateCount() const { return plate ? plate->count : 0; }
    bool plateScrolls() const { return lastPlateScrolls.value_or(false); }
    bool plateReleasing() const { return plateReleasingValue; }
    const QVariantMap& plateCooling() const { return plateCoolingValue; }
    bool drawable() const { return drawableValue; }
    double plateViewport() const { return layout.plateViewport; }
    double restViewport() const { return layout.restViewport; }
    double footerCeiling() const { return layout.footerCeiling; }
    double usableHeight() const;

    const std::optional<LimitNoticePlan>& limitNotice() const { return limitPlan; }
    bool hasLimitNotice() const { return limitPlan.has_value(); }
    int limitNoticeCount() const { return limitPlan ? limitPlan->count : 0; }
    QVariant limitNoticeSentence() const;
    bool limitFiltering() const;
    // The notice's press: the limit filter on or off.
    Q_INVOKABLE void toggleLimitFilter();
    // The notice's cross: hidden until a new stall comes, and the filter off.
    Q_INVOKABLE void dismissLimitNotice();
    // The Claude app's chat store cannot be read; never in completion mode.
    bool hasClaudeNotice() const { return claudeNoticeShown; }
    Q_INVOKABLE void dismissClaudeNotice();

    bool showsUsage() const;
    const QString& undoNotice() const { return undoNoticeValue; }
    // The notice's Undo: the store undoes its newest receipt.
    Q_INVOKABLE void undoLastArchive();
    // The footer's usage document reports its natural height: to the panel's height budget, or
    // to the list's own when the list has none.
    Q_INVOKABLE void reportUsageNaturalHeight(double height, double scale);
    PanelHeightBudget& usageBudget();

    QVariantMap tabMembershipForViews() const;
    // The tabs shown besides All and Working, by the chip settings.
    QStringList optionalTabs() const;
    QStringList tabSelectionForViews() const;
    bool tabClickCombines() const;
    int tabResidueGroups() const { return grouping.residue.groups; }
    int tabResidueCards() const { return grouping.residue.cards; }
    QStringList pinnedIdsForViews() const;
    const TabSelection& tabSelection() const { return selectionValue; }
    // Stores the tab bar's new selection; a stored focus lens gives way to it.
    Q_INVOKABLE void selectTabs(const QStringList& tabs);
    // The tidy menu of a tab: the store archives what it finds archivable there now.
    Q_INVOKABLE void archiveTab(const QString& tab);
    int archivedCount() const;
    QVariantList archivedRowsForViews() const;
    QString archivedHeader() const;
    Q_INVOKABLE void restoreArchived(const QString& sessionId);
    Q_INVOKABLE void removeArchived(const QString& sessionId);
    // The archived list's popover opened (true) or closed (false), as the store counts popovers.
    Q_INVOKABLE void archivedListShown(bool shown);

    const std::vector<SessionListView::Section>& sections() const { return grouping.sections; }
    const std::set<std::string>& collapsedGroups() const { return collapsed; }
    const PanelHeightLayout& heightLayout() const { return layout; }
    const PanelHeightLayout::Column& column() const { return columnValue; }
    const CardFrameStore& frames() const { return frameStore; }
    std::int64_t rebuildCount() const { return rebuildCountValue; }
    // Where the last rebuild placed a card of the rows or the plate; nothing for a card not shown.
    std::optional<SessionCardPresentation::Placement> cardPlacement(const std::string& id) const;
    SessionListDragController* drag() { return dragController; }
    QObject* scroller() const { return scrollerValue.data(); }
    void setScroller(QObject* scroller);
    const CardFrameStore::Frames& headerFrames() const { return headerFrameMap; }

    // The height a card's row holds while it stands as a placeholder: its measured height once
    // it was drawn, its estimate from its content before.
    Q_INVOKABLE double cardHeightEstimate(const QString& id) const;

    // Runs the pending rebuild now, if one is owed.
    void rebuildIfOwed();

    // Folds an open group, opens a folded one, and keeps the fold across restarts. The plate and
    // the just-done lane never fold; nothing changes during a drag or before the organisation is ready.
    Q_INVOKABLE void toggleCollapsed(const QString& label);
    Q_INVOKABLE void headerHovered(const QString& label, bool inside);
    // The menu the header would open now, as a tree; nothing for the plate and the lane.
    std::vector<MenuItem> headerMenu(const std::string& label);
    // Pins an unpinned group to the top, unpins a pinned one.
    void togglePin(const std::string& label);
    Q_INVOKABLE void togglePin(const QString& label) { togglePin(label.toStdString()); }
    // A header's or strip's named accessibility action, by its key in the row's face.
    Q_INVOKABLE void runHeaderAction(const QString& label, const QString& key);
    // Delegates report where their card stands in the list's document, and when it goes.
    Q_INVOKABLE void reportCardFrame(const QString& id, double x, double y, double width, double height);
    Q_INVOKABLE void forgetCardFrame(const QString& id);
    // Headers report theirs the same way, under their group's label; only a drag reads them.
    // A header and the strip of the same folded group are different rows: a row forgets only the
    // frame it reported itself.
    Q_INVOKABLE void reportHeaderFrame(const QString& rowKey, const QString& label, double x, double y, double width,
                                       double height);
    Q_INVOKABLE void forgetHeaderFrame(const QString& rowKey, const QString& label);
    // A Cowork card may only be dragged by its top.
    Q_INVOKABLE bool coworkCard(const QString& id) const;
    // The lone card of completion mode reports its height, which sizes the completion layout.
    Q_INVOKABLE void reportCompletionHeight(double height, double scale);
    // The needs-you plate reports its whole height, every card drawn and the gap under it, which
    // the panel's height layout then charges in place of its estimate.
    Q_INVOKABLE void reportPlateHeight(double height, double scale);
    // The visible part of the groups' scroll document, in the document, and where the document's
    // origin stands in the window's content: where the cards travel onto the plate from.
    Q_INVOKABLE void reportListViewport(double x, double y, double width, double height, double originX,
                                        double originY);
    // How a plate card arrives: kind "travel" from x, y (where it stood in the window's content),
    // "fade" or "none"; with the insertion's duration in milliseconds and its bezier curve.
    Q_INVOKABLE QVariantMap plateArrival(const QString& id) const;
    // Whether the plate's height change now is the last move's growth, which animates once; under
    // reduced motion no change animates and the owed growth stays owed.
    Q_INVOKABLE bool takePlateGrowth();
    // The growth's duration in milliseconds and its bezier curve.
    Q_INVOKABLE QVariantMap plateGrowthTiming() const;
    // Completion mode's link back to every session.
    Q_INVOKABLE void expand();

    // A design preview's style for the strips' priority mark; the live panel sets none.
    const std::optional<PriorityMarkPreview>& previewPriorityStrip() const { return priorityStripPreview; }
    void setPreviewPriorityStrip(std::optional<PriorityMarkPreview> style);
    QVariantMap priorityStripMark() const;

Q_SIGNALS:
    void storeChanged();
    void budgetChanged();
    void onlySessionIdChanged();
    void dragInProgressChanged();
    void activeChanged();
    void menusActiveChanged();
    void scrollerChanged();
    void priorityStripChanged();
    void rebuilt();

private:
    std::optional<PriorityMarkPreview> priorityStripPreview;
    static void storeArrangementMove(AppState& store, const MoveActions::CardMove& move, bool announce);
    void scheduleRebuild();
    // The store's cards changed: a rebuild is owed only if a list-facing fact moved with them.
    void cardsChanged();
    void queueRebuild();
    // A new layout asked for by what the last one measured (frames, heights): such requests can
    // feed back into each other, so they go through the document fuse.
    void remarkLayout() { layoutRemark.request(); }
    QQuickWindow* documentWindow() const;
    // Builds the rows afresh; `keysTaken` when the list-facing keys were just taken this turn.
    void rebuild(bool keysTaken);
    void follow();
    std::vector<ListRowContent> rowContents(const std::vector<SessionListView::ListRow>& rows,
                                            const std::vector<SessionListView::Section>& rest,
                                            const std::vector<SessionListView::Section>& groups,
                                            const std::set<std::string>& sealed, const std::string& lang,
                                            SessionListRowMemo& memo) const;
    std::optional<SessionListView::ListCardFacts> cardFacts(const std::string& id) const;
    QVariantMap headerFace(const SessionListView::Section& section, const GroupHeaderMenuModel& model, bool strip,
                           const std::string& displayLabel, const std::string& lang) const;
    // The sections a group may move among: the labelled workspace and trailing groups, none in
    // completion mode.
    std::vector<SessionListView::Section> groupSections() const;
    SessionListDragController::Host dragHost();
    std::optional<std::string> pinKey(const std::string& id) const;
    double edgeScroll(double pointerY);
    void moveGroup(const GroupDragGeometry::GroupMove& move, bool announce);

    QPointer<AppState> storeValue;
    bool claudeNoticeShown = false;
    QPointer<PanelHeightBudget> budgetValue;
    std::optional<std::string> onlySessionIdValue;
    bool dragInProgressValue = false;
    std::vector<QMetaObject::Connection> connections;
    std::vector<UserDefaults::Observation> settingObservations;

    void placeCards(const std::vector<SessionListView::Section>& rest, const std::set<std::string>& sealed);

    SessionListRowsModel rowsModel;
    SessionListRowMemo rowsMemo;
    SessionListRowMemo plateMemo;
    struct PlacedCard {
        SessionCardPresentation::Placement placement;
        // The last rebuild that placed the card.
        std::uint64_t pass = 0;
    };
    std::unordered_map<std::string, PlacedCard> placements;
    std::uint64_t placementPass = 0;
    SessionListRowsModel plateModel;
    SessionListView::Grouping grouping;
    std::optional<SessionListView::Section> plate;
    std::set<std::string> collapsed;
    std::optional<std::string> hoveredGroupLabel;
    CardFrameStore frameStore;
    CardFrameStore::Frames headerFrameMap;
    std::map<std::string, std::string> headerFrameRows;
    QPointer<QObject> scrollerValue;
    SessionListDragController* dragController = nullptr;
    CompletionMeasurement completionMeasurement;
    PlateMeasurement plateMeasurement;
    std::optional<bool> lastPlateScrolls;
    TabMembership membership;
    TabSelection selectionValue;
    std::set<PanelTab> visibleTabsValue;
    PanelHeightLayout layout;
    PanelHeightLayout::Column columnValue;
    bool drawableValue = false;
    std::optional<LimitNoticePlan> limitPlan;
    QString undoNoticeValue;
    PanelHeightBudget* localUsageBudget = nullptr;
    bool plateReleasingValue = false;
    QVariantMap plateCoolingValue;
    bool activeValue = true;
    bool menusActiveValue = true;
    std::optional<PanelRect> visibleDocument;
    PanelPoint documentOrigin;
    SessionListView::NeedsYouTravelBox travel;
    std::set<std::string> arrivingIds;
    bool rebuildQueued = false;
    bool rebuildOwed = false;
    bool cardsOwed = false;
    SessionListKeys listKeys;
    std::int64_t rebuildCountValue = 0;
    DocumentRemark layoutRemark{{this, [this] { return documentWindow(); }, [this] { return rebuildOwed; },
                                 [this] { scheduleRebuild(); }}};
};

} // namespace torvel
