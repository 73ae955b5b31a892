#pragma once

#include "Torvel/List/Drag/CardDropLatch.h"
#include "TorvelCore/List/Drag/CardDragGeometry.h"
#include "TorvelCore/List/Drag/DragCaptionAnnouncer.h"
#include "TorvelCore/List/Drag/DragPresentation.h"
#include "TorvelCore/List/Drag/GroupDragGeometry.h"
#include "TorvelCore/List/Drag/MoveActions.h"

#include <QColor>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The session list's card and group drags: when a drag may start, the drop geometry measured
// once at its start from the rows' frames, pointer moves and edge scrolling, the drop and the
// cancel; and what the overlays draw meanwhile. Everything it needs of the list and the store
// comes in through `Host`. Main thread only.
class SessionListDragController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dragActive READ dragActive NOTIFY dragChanged)
    Q_PROPERTY(bool justDropped READ justDropped NOTIFY justDroppedChanged)
    // Raised for one turn by a card's drop: that release is no click on a card.
    Q_PROPERTY(torvel::CardDropLatch* dropLatch READ dropLatch CONSTANT)
    Q_PROPERTY(bool haloVisible READ haloVisible NOTIFY dragChanged)
    Q_PROPERTY(QRectF haloFrame READ haloFrame NOTIFY dragChanged)
    Q_PROPERTY(QColor haloColor READ haloColor NOTIFY dragChanged)
    Q_PROPERTY(QString haloGroup READ haloGroup NOTIFY dragChanged)
    Q_PROPERTY(bool lineVisible READ lineVisible NOTIFY dragChanged)
    Q_PROPERTY(double lineY READ lineY NOTIFY dragChanged)
    Q_PROPERTY(double lineInset READ lineInset NOTIFY dragChanged)
    Q_PROPERTY(QColor lineColor READ lineColor NOTIFY dragChanged)
    Q_PROPERTY(int lineSlot READ lineSlot NOTIFY dragChanged)
    Q_PROPERTY(QString captionText READ captionText NOTIFY dragChanged)
    Q_PROPERTY(double captionY READ captionY NOTIFY dragChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY dragChanged)
    // Moves on with every change of a drag, so bindings over the lift calls below follow it.
    Q_PROPERTY(int revision READ revision NOTIFY dragChanged)

public:
    // What the list and the store answer; every member has a neutral default.
    struct Host {
        // The frames the rows reported, read once when a drag starts.
        std::function<DragFrames()> cardFrames = [] { return DragFrames(); };
        std::function<DragFrames()> headerFrames = [] { return DragFrames(); };
        std::function<double()> groupContentHeight = [] { return 0.0; };
        // The store's pin key of a card, and whether the render's memoised key is pinned.
        std::function<std::optional<std::string>(const std::string&)> pinKey = [](const std::string&) {
            return std::optional<std::string>();
        };
        std::function<bool(const std::string&)> isPinnedCard = [](const std::string&) { return false; };
        std::function<bool(const std::string&)> wellOpen = [](const std::string&) { return false; };
        std::function<bool()> completionMode = [] { return false; };
        std::function<bool()> reduceMotion = [] { return false; };
        // Scrolls the list by a step near its edges; the distance actually scrolled.
        std::function<double(double pointerY)> autoscroll = [](double) { return 0.0; };
        // A drag begins: the hover highlight, the tooltip and the hover well give way.
        std::function<void()> dragBegan = [] {};
        // A card drag ends, dropped or not.
        std::function<void(const std::string& sessionId)> cardDragEnded = [](const std::string&) {};
        std::function<void(const MoveActions::CardMove&, bool announce)> moveCard =
            [](const MoveActions::CardMove&, bool) {};
        std::function<void(const GroupDragGeometry::GroupMove&, bool announce)> moveGroup =
            [](const GroupDragGeometry::GroupMove&, bool) {};
        std::function<std::string(std::string_view key)> text = [](std::string_view key) { return std::string(key); };
    };

    static constexpr double edgeScrollInterval = 1.0 / 60;

    explicit SessionListDragController(Host host, QObject* parent = nullptr);

    // The workspace and trailing sections as drawn this render. A drag whose card or group they
    // no longer hold is cancelled.
    void setGroupSections(std::vector<DragSection> sections);
    const std::vector<DragSection>& groupSections() const { return sections; }
    // Frozen drags a design preview shows when no live drag exists, over its header frames.
    void setPreview(std::optional<CardDragState> card, std::optional<GroupDragState> group, const DragFrames& headerFrames);

    // A card row's drag gesture: every change, then its end.
    Q_INVOKABLE void cardDragChanged(const QString& sessionId, const QString& section, bool isCowork, double startX,
                                     double startY, double x, double y);
    Q_INVOKABLE void cardDragEnded(const QString& sessionId);
    Q_INVOKABLE void cancelCardDrag();
    // A group header's drag gesture; `handleInset` is the width of the header's buttons.
    Q_INVOKABLE void groupDragChanged(const QString& label, double handleInset, double startX, double startY, double y);
    Q_INVOKABLE void groupDragEnded(const QString& label);
    Q_INVOKABLE void cancelGroupDrag();

    // Moves without a pointer: the header menu (announced) and the accessibility actions (not).
    Q_INVOKABLE void moveGroup(const QString& label, int step, bool announce);
    Q_INVOKABLE void moveCard(const QString& sessionId, const QString& section, int step);
    Q_INVOKABLE bool canMoveCard(const QString& sessionId, const QString& section, int step) const;

    Q_INVOKABLE double cardLift(const QString& sessionId) const;
    Q_INVOKABLE double groupLift(const QString& label) const;
    // How a row is drawn while lifted: {offsetY, z, opacity, shadowOpacity, shadowRadius, shadowOffsetY}.
    Q_INVOKABLE QVariantMap cardLiftStyle(const QString& sessionId) const;
    Q_INVOKABLE QVariantMap groupLiftStyle(const QString& label) const;
    // A list row's: the dragged card's own lift, else the lift of the group the row belongs to.
    Q_INVOKABLE QVariantMap rowLiftStyle(const QString& sessionId, const QString& label) const;
    int revision() const { return changes; }

    const std::optional<CardDragState>& cardDrag() const { return card; }
    const std::optional<GroupDragState>& groupDrag() const { return group; }
    bool dragActive() const;
    bool justDropped() const { return dropped; }
    CardDropLatch* dropLatch() const { return latch; }
    bool edgeScrolling() const { return edgeScroll.isActive(); }

    bool haloVisible() const { return halo.has_value(); }
    QRectF haloFrame() const;
    QColor haloColor() const;
    QString haloGroup() const { return halo ? QString::fromStdString(halo->group) : QString(); }
    bool lineVisible() const { return line.has_value(); }
    double lineY() const { return line ? line->y : 0; }
    double lineInset() const { return line ? line->inset : 0; }
    QColor lineColor() const;
    int lineSlot() const { return line ? line->slotIndex : -1; }
    QString captionText() const { return caption ? QString::fromStdString(caption->text) : QString(); }
    double captionY() const { return caption ? caption->y : 0; }
    bool reduceMotion() const { return host.reduceMotion(); }

Q_SIGNALS:
    void dragChanged();
    void justDroppedChanged();

private:
    const DragSection* sectionLabelled(const std::string& label) const;
    void begin();
    void tick();
    void refresh();
    void speakCaption();

    Host host;
    std::vector<DragSection> sections;
    std::optional<CardDragState> card;
    std::optional<GroupDragState> group;
    std::optional<CardDragState> previewCard;
    std::optional<GroupDragState> previewGroup;
    DragFrameIndex headersAtStart;
    QTimer edgeScroll;
    bool dropped = false;
    CardDropLatch* latch = new CardDropLatch(this);
    int changes = 0;

    std::optional<DragPresentation::Halo> halo;
    std::optional<DragPresentation::DropLine> line;
    std::optional<DragPresentation::CaptionPlacement> caption;
    // The caption is hidden from assistive technologies and spoken instead.
    DragCaptionAnnouncer captionVoice;
};

} // namespace torvel
