#pragma once

#include "Torvel/Chrome/Tooltips/PanelTooltipCenter.h"
#include "Torvel/Panel/Island/NotchHoverGate.h"
#include "Torvel/Panel/Island/NotchPanelMetrics.h"
#include "Torvel/Panel/Window/NotchPanelViewParameters.h"
#include "Torvel/Panel/Height/PanelHeightBudget.h"
#include "Torvel/Platform/MotionPreference.h"
#include "Torvel/Store/IslandSurface.h"
#include "Torvel/UsagePanel/UsageInteractionCoordinator.h"
#include "Torvel/UsagePanel/UsageTurnOn.h"
#include "Torvel/UsagePicker/UsageAccountPickerModel.h"
#include "TorvelCore/UsagePanel/UsageHeaderFit.h"
#include "TorvelCore/UsagePanel/UsagePanelPresentation.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QWindow>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

class ApprovalCardModel;
class MascotAnimationGate;
class QuestionCardModel;

class AppState;

// The panel's root view as the QML sees it: every width, word, colour choice and visibility
// rule of the island, its reactions to the store and the settings, and the hover gate. One per
// build of the root view; its timers die with it. Main thread only.
class NotchPanelModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(torvel::NotchHoverGate* gate READ gate CONSTANT)
    Q_PROPERTY(torvel::PanelTooltipCenter* tooltipCenter READ tooltipCenter CONSTANT)
    Q_PROPERTY(QString surfaceKind READ surfaceKind NOTIFY changed)
    Q_PROPERTY(bool showBar READ showBar NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded NOTIFY changed)
    // "idle", "empty" or "wings".
    Q_PROPERTY(QString closedRow READ closedRow NOTIFY changed)
    // "notchGap", "toolStatus" or "spacer".
    Q_PROPERTY(QString middlePiece READ middlePiece NOTIFY changed)
    Q_PROPERTY(double middleMinimumWidth READ middleMinimumWidth NOTIFY changed)
    Q_PROPERTY(double islandWidth READ islandWidth NOTIFY changed)
    Q_PROPERTY(double openWidth READ openWidth NOTIFY changed)
    Q_PROPERTY(double notchHeight READ notchHeight CONSTANT)
    Q_PROPERTY(double mascotSize READ mascotSize CONSTANT)
    Q_PROPERTY(bool prehoverLift READ prehoverLift NOTIFY changed)
    Q_PROPERTY(bool glowLit READ glowLit NOTIFY changed)
    Q_PROPERTY(double curtainOffset READ curtainOffset NOTIFY curtainChanged)
    Q_PROPERTY(double curtainOpacity READ curtainOpacity NOTIFY curtainChanged)
    Q_PROPERTY(int curtainMilliseconds READ curtainMilliseconds NOTIFY curtainChanged)
    Q_PROPERTY(bool widthRelaxing READ widthRelaxing NOTIFY changed)
    // Reduced motion drops every movement (the width morph, the curtain's slide, the lift, the
    // buttons' growth); what fades, fades with the crossfade.
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY changed)
    Q_PROPERTY(int widthMilliseconds READ widthMilliseconds NOTIFY changed)
    Q_PROPERTY(int surfaceFadeMilliseconds READ surfaceFadeMilliseconds NOTIFY changed)

    // Left wing.
    // The displayed session's creature, or the island mascot: {source, status, overlay, sessionKey,
    // projectKey, paneKey, identity}.
    Q_PROPERTY(QVariantMap wingCreature READ wingCreature NOTIFY changed)
    Q_PROPERTY(bool isWriting READ isWriting NOTIFY changed)
    Q_PROPERTY(QString needsYouText READ needsYouText NOTIFY changed)
    Q_PROPERTY(QString wingToolName READ wingToolName NOTIFY changed)
    // Right wing.
    Q_PROPERTY(QString sessionCountText READ sessionCountText NOTIFY changed)
    Q_PROPERTY(QString sessionCountSpoken READ sessionCountSpoken NOTIFY changed)
    Q_PROPERTY(bool countInNeedsYouTone READ countInNeedsYouTone NOTIFY changed)
    Q_PROPERTY(bool inQuietHours READ inQuietHours NOTIFY changed)
    Q_PROPERTY(bool glanceCompletionActive READ glanceCompletionActive NOTIFY changed)
    Q_PROPERTY(bool showToolStatus READ showToolStatus NOTIFY changed)
    // Tool status row.
    Q_PROPERTY(QString toolStatusTool READ toolStatusTool NOTIFY changed)
    Q_PROPERTY(QString toolStatusToolSpoken READ toolStatusToolSpoken NOTIFY changed)
    Q_PROPERTY(QString toolStatusDescription READ toolStatusDescription NOTIFY changed)
    Q_PROPERTY(bool toolStatusThinking READ toolStatusThinking NOTIFY changed)
    Q_PROPERTY(QString toolStatusSessionName READ toolStatusSessionName NOTIFY changed)
    // The key the name is drawn under, so another session's name cross-fades in.
    Q_PROPERTY(QString toolStatusSessionKey READ toolStatusSessionKey NOTIFY changed)
    // Idle bar and the island's buttons.
    Q_PROPERTY(QString idleWord READ idleWord NOTIFY changed)
    Q_PROPERTY(QString idleTooltip READ idleTooltip NOTIFY changed)
    Q_PROPERTY(bool soundEnabled READ soundEnabled NOTIFY changed)
    Q_PROPERTY(QString soundSymbol READ soundSymbol NOTIFY changed)
    Q_PROPERTY(QString soundLabel READ soundLabel NOTIFY changed)
    Q_PROPERTY(QString settingsLabel READ settingsLabel NOTIFY changed)
    Q_PROPERTY(QString quitLabel READ quitLabel NOTIFY changed)
    Q_PROPERTY(QString quietHoursLabel READ quietHoursLabel NOTIFY changed)
    Q_PROPERTY(QString thinkingLabel READ thinkingLabel NOTIFY changed)
    Q_PROPERTY(bool focusLit READ focusLit NOTIFY changed)
    Q_PROPERTY(QString focusLabel READ focusLabel NOTIFY changed)
    Q_PROPERTY(QString focusHint READ focusHint NOTIFY changed)
    Q_PROPERTY(QString tipsLabel READ tipsLabel NOTIFY changed)
    // Open panel: the request each ask card shows ("" for none) and the brief split.
    Q_PROPERTY(QString approvalPromptId READ approvalPromptId NOTIFY changed)
    Q_PROPERTY(QString questionPromptId READ questionPromptId NOTIFY changed)
    // The ask cards' models, which follow the surface themselves; loaded by address, so plain objects here.
    Q_PROPERTY(QObject* approvalCard READ approvalCard CONSTANT)
    Q_PROPERTY(QObject* questionCard READ questionCard CONSTANT)
    // The usage area: the presentation as the usage views read it (see UsagePanelValues), what the
    // header shows beside the picker ({kind, width}), the area's one interaction coordinator and
    // the header's account picker over the store's accounts.
    Q_PROPERTY(QVariantMap usagePresentation READ usagePresentation NOTIFY changed)
    Q_PROPERTY(QVariantMap usageHeaderFit READ usageHeaderFit NOTIFY changed)
    Q_PROPERTY(torvel::UsageInteractionCoordinator* usageInteraction READ usageInteraction CONSTANT)
    Q_PROPERTY(torvel::UsageAccountPickerModel* usagePicker READ usagePicker CONSTANT)
    Q_PROPERTY(double usageHeaderBudget READ usageHeaderBudget NOTIFY changed)
    Q_PROPERTY(bool usageCompactHeader READ usageCompactHeader CONSTANT)
    Q_PROPERTY(double briefViewport READ briefViewport NOTIFY changed)
    Q_PROPERTY(double briefFooter READ briefFooter NOTIFY changed)

public:
    using TextWidth = NotchPanelMetrics::TextWidth;

    struct Parts {
        std::unique_ptr<NotchHoverClock> gateClock;
        // The view's own delayed steps: the width relax after a needs-you tone, the curtain and the
        // tool name that lingers after its call.
        std::unique_ptr<NotchHoverClock> viewClock;
        std::unique_ptr<NotchHoverSurroundings> surroundings;
        std::unique_ptr<HapticPerformer> haptics;
        TextWidth pillTextWidth;
        // The app's preference when none is given.
        MotionPreference* motion = nullptr;
        // Whether the panel is shown; the app's gate when none is given.
        MascotAnimationGate* animationGate = nullptr;
        // The header's turn-on and the picker's way to the Usage settings; the app's live ones
        // when none is given.
        std::optional<UsageTurnOn::Host> usageTurnOn;
    };

    // Production parts: main-loop clocks, the panel's host and window, no haptics.
    static Parts productionParts(PanelHost* host, std::function<QWindow*()> window);

    NotchPanelModel(const NotchPanelViewParameters& inputs, Parts parts, QObject* parent = nullptr);
    ~NotchPanelModel() override;

    NotchHoverGate* gate() const { return hoverGate.get(); }
    PanelTooltipCenter* tooltipCenter() const;
    void setWindow(QWindow* window) { panelWindow = window; }
    QWindow* window() const { return panelWindow.data(); }

    QString surfaceKind() const;
    bool showBar() const;
    bool expanded() const;
    QString closedRow() const;
    QString middlePiece() const;
    double middleMinimumWidth() const;
    double islandWidth() const;
    double openWidth() const;
    double notchHeight() const { return screen.notchHeight; }
    double mascotSize() const { return NotchPanelMetrics::mascotSize(screen.notchHeight); }
    bool prehoverLift() const;
    bool glowLit() const;
    double curtainOffset() const { return curtainOffsetValue; }
    double curtainOpacity() const { return curtainOpacityValue; }
    int curtainMilliseconds() const { return curtainMs; }
    bool widthRelaxing() const { return relaxing; }
    bool pillAmberLit() const { return amberLit; }
    bool pillWidthLit() const { return widthLit; }
    bool displayedToolStatus() const { return displayedToolStatusValue; }
    bool reduceMotion() const { return motion->reduceMotion(); }
    int widthMilliseconds() const;
    int surfaceFadeMilliseconds() const;

    QVariantMap wingCreature() const;
    bool isWriting() const;
    // The typing caret's opacity at a sample of the shared decoration clock.
    Q_INVOKABLE double caretOpacity(double time, bool isStill) const;
    QString needsYouText() const;
    QString wingToolName() const;
    QString sessionCountText() const;
    QString sessionCountSpoken() const;
    bool countInNeedsYouTone() const;
    bool inQuietHours() const;
    bool glanceCompletionActive() const;
    bool showToolStatus() const;
    QString toolStatusTool() const;
    QString toolStatusToolSpoken() const;
    QString toolStatusDescription() const;
    bool toolStatusThinking() const;
    QString toolStatusSessionName() const;
    QString toolStatusSessionKey() const;
    QString idleWord() const;
    QString idleTooltip() const;
    bool soundEnabled() const;
    QString soundSymbol() const;
    QString soundLabel() const;
    QString settingsLabel() const;
    QString quitLabel() const;
    QString quietHoursLabel() const;
    QString thinkingLabel() const;
    bool focusLit() const;
    QString focusLabel() const;
    QString focusHint() const;
    QString tipsLabel() const;
    QString approvalPromptId() const;
    QString questionPromptId() const;
    QObject* approvalCard() const;
    QObject* questionCard() const;
    const UsagePanelPresentation& usage() const { return usageValue; }
    const UsageHeaderFit& headerFit() const { return usageFit; }
    QVariantMap usagePresentation() const { return usageValues; }
    QVariantMap usageHeaderFit() const;
    UsageInteractionCoordinator* usageInteraction() const { return interaction.get(); }
    UsageAccountPickerModel* usagePicker() const { return picker.get(); }
    double usageHeaderBudget() const;
    bool usageCompactHeader() const { return screen.notchHeight <= 15; }
    double briefViewport() const;
    double briefFooter() const;
    double briefNaturalHeight() const { return briefNatural; }

    // The island's buttons.
    Q_INVOKABLE void toggleSound();
    Q_INVOKABLE void flipFocus();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void quit();
    // The tips popover opened or closed, however it closed.
    Q_INVOKABLE void tipsPopoverChanged(bool open);
    // The tips button's accessibility value: "expanded" while its popover shows.
    Q_INVOKABLE QString foldStateValue(bool open) const;
    // The tips card's sections, built afresh each time the popover opens: each a map of header,
    // spokenHeader, tabs (names), sentences (styled text), legend (labels) and shortcuts
    // (maps of combo and label).
    Q_INVOKABLE QVariantList tipsSections() const;
    Q_INVOKABLE void reportBriefHeight(double height, double displayScale);
    // The usage footer's natural height, for the height budget.
    Q_INVOKABLE void reportUsageHeight(double height, double displayScale);
    // The header's offer to turn usage readings on was pressed.
    Q_INVOKABLE void turnOnUsage();
    // Where the tooltip bubble is drawn in the window, an empty rectangle while none is drawn: the
    // closed island's window shape takes it in meanwhile.
    Q_INVOKABLE void reportTooltipBubble(const QRectF& frame);
    const std::optional<QRectF>& tooltipBubble() const { return tooltipBubbleValue; }
    // The island's drawn height: the open panel's window shape follows it where nothing blends
    // the window's transparent pixels.
    Q_INVOKABLE void reportIslandHeight(double height);
    double islandHeight() const { return islandHeightValue; }
    // The question card's draft and focus changes for its prompt. `answers` maps question positions
    // in decimal to the chosen answers.
    Q_INVOKABLE void questionDraftChanged(const QString& promptId, const QString& text, const QVariantMap& answers,
                                          int questionIndex);
    Q_INVOKABLE void questionFocusChanged(const QString& promptId, bool focused);

    // The pill at the current time, as every part of one evaluation reads it.
    PillDisplay pill() const;

Q_SIGNALS:
    void changed();
    void curtainChanged();
    void tooltipBubbleChanged();
    void islandHeightChanged();

private:
    void observeSettings();
    void followStore();
    void announce();
    void refresh();
    void rebuildUsage();
    // The picker's choices go to the store; its settings button lets every usage popover go first.
    UsageAccountPickerModel::Actions pickerActions(std::function<void()> openUsageSettings);
    // The surface changed, usage was switched off or the view went: every usage popover and the
    // open drawer close.
    void closeUsagePopovers();
    PanelHeightBudget& budget();
    const PanelHeightBudget& budget() const;
    void pillToneDidChange(bool needsYou);
    void toolStatusSettingDidChange(bool shown);
    void setCurtain(double offset, double opacity, int milliseconds);
    void followDisplayedTool();
    std::optional<std::string> displaySessionKey() const;
    bool wingsOutOfSight() const;
    const SessionSnapshot* displaySession() const;
    NotchPanelMetrics::Island islandFacts() const;
    NotchPanelMetrics::Bar barFacts() const;
    PanelHeightLayout::Brief brief() const;

    AppState& appState;
    NotchPanelMetrics::Screen screen;
    QPointer<PanelHeightBudget> heightBudget;
    PanelHeightBudget localUsageBudget;
    QPointer<QWindow> panelWindow;
    std::unique_ptr<NotchHoverClock> viewClock;
    TextWidth pillTextWidth;
    MotionPreference* motion;
    MascotAnimationGate* animationGate;
    UsagePanelPresentation usageValue;
    UsageHeaderFit usageFit;
    QVariantMap usageValues;
    std::unique_ptr<UsageInteractionCoordinator> interaction;
    std::unique_ptr<UsageTurnOn> usageTurnOn;
    std::unique_ptr<UsageAccountPickerModel> picker;
    IslandSurface lastSurface = IslandSurface::collapsed();
    std::unique_ptr<NotchHoverGate> hoverGate;
    std::unique_ptr<ApprovalCardModel> approvalCardModel;
    std::unique_ptr<QuestionCardModel> questionCardModel;
    std::vector<UserDefaults::Observation> observations;

    bool amberLit = false;
    bool widthLit = false;
    bool relaxing = false;
    std::optional<std::string> farewellText;
    std::optional<std::string> lastPillText;
    bool lastToneNeedsYou = false;
    bool lastShowToolStatus = true;
    bool displayedToolStatusValue = true;
    double curtainOffsetValue = 0;
    double curtainOpacityValue = 1;
    int curtainMs = 0;
    double briefNatural = std::numeric_limits<double>::max();
    std::optional<QRectF> tooltipBubbleValue;
    double islandHeightValue = 0;
    std::optional<std::string> shownTool;
    std::optional<std::string> shownDescription;
    std::optional<std::string> lastDisplayedKey;
    std::optional<std::string> lastDisplayedTool;
    std::uint64_t lingerGeneration = 0;
    bool refreshQueued = false;
};

} // namespace torvel
