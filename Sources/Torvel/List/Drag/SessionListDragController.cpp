/*
 * Turns the pointer events of a card or group drag into a move handed to the host, with one live
 * drag at a time. The first change event builds the drag state from the host's frames, later ones
 * and the edge scroll timer move its pointer, and the end reads the drop target from that state.
 * Changes to a drag are followed by refresh, which works out halo, drop line and caption together
 * before it signals, so QML reads them as one set.
 */
#include "Torvel/List/Drag/SessionListDragController.h"

#include "Torvel/Platform/AccessibilityAnnouncer.h"

#include <cmath>

namespace torvel {

namespace {

QColor qColor(const ThemeColor& color) { return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha); }

QVariantMap liftStyle(std::optional<double> distance) {
    const DragPresentation::Lift lift = DragPresentation::lift(distance);
    return {{"offsetY", lift.offsetY}, {"z", lift.z}, {"opacity", lift.opacity}, {"shadowOpacity", lift.shadowOpacity},
            {"shadowRadius", lift.shadowRadius}, {"shadowOffsetY", lift.shadowOffsetY}};
}

// Sections without a label are passed over, so a card drawn only in one of those does not keep its
// drag alive.
bool holdsId(const std::vector<DragSection>& sections, const std::string& id) {
    for (const DragSection& section : sections) {
        if (section.label.empty()) continue;
        for (const std::string& drawn : section.renderedIds) {
            if (drawn == id) return true;
        }
    }
    return false;
}

} // namespace

SessionListDragController::SessionListDragController(Host host, QObject* parent) : QObject(parent), host(std::move(host)) {
    // A sixtieth of a second is 16.67 ms and rounds to 17; a plain cast would cut it to 16.
    edgeScroll.setInterval(static_cast<int>(std::lround(edgeScrollInterval * 1000)));
    edgeScroll.setTimerType(Qt::PreciseTimer);
    connect(&edgeScroll, &QTimer::timeout, this, [this] { tick(); });
}

// The pointer leads into sections and holds only until setGroupSections replaces the list.
const DragSection* SessionListDragController::sectionLabelled(const std::string& label) const {
    for (const DragSection& section : sections) {
        if (section.label == label) return &section;
    }
    return nullptr;
}

void SessionListDragController::setGroupSections(std::vector<DragSection> next) {
    // Stored before the checks, because a cancel calls refresh, which already has to draw from the
    // new sections.
    sections = std::move(next);
    // The card is sought by id in all labelled sections, so its drag survives when a new render
    // shows it under another label. A group's drag depends on its label alone.
    if (card && !holdsId(sections, card->sessionId)) cancelCardDrag();
    if (group && !sectionLabelled(group->label)) cancelGroupDrag();
    refresh();
}

void SessionListDragController::setPreview(std::optional<CardDragState> cardPreview, std::optional<GroupDragState> groupPreview,
                                           const DragFrames& headerFrames) {
    previewCard = std::move(cardPreview);
    previewGroup = std::move(groupPreview);
    // Live and preview drags share headersAtStart. Taking the preview's frames during a live drag
    // would place that drag's caption by the wrong headers.
    if (!card && !group) headersAtStart = DragFrameIndex(headerFrames);
    refresh();
}

// Previews count here too, while the timer and the gesture methods go by the live drags alone.
bool SessionListDragController::dragActive() const {
    return card || group || previewCard || previewGroup;
}

// Called with card or group already set: tick stops the timer as soon as it finds neither.
void SessionListDragController::begin() {
    host.dragBegan();
    edgeScroll.start();
}

void SessionListDragController::tick() {
    if (!card && !group) {
        edgeScroll.stop();
        return;
    }
    const double scrolled = host.autoscroll(card ? card->pointerY : group->pointerY);
    // Nothing scrolled means nothing moved, so the overlays are not recomputed sixty times a
    // second while the pointer rests.
    if (scrolled == 0) return;
    // The content moves under a resting pointer that sends no event, so the stored position moves
    // along: at 300, a scroll of 8 makes it 308.
    if (card) card->pointerY += scrolled;
    else group->pointerY += scrolled;
    refresh();
}

void SessionListDragController::cardDragChanged(const QString& sessionId, const QString& sectionLabel, bool isCowork,
                                                double startX, double startY, double x, double y) {
    const std::string id = sessionId.toStdString();
    // The first change of a gesture starts the drag. If the start is refused, card stays empty and
    // the next change tries again.
    if (!card) {
        if (group) return;
        const DragSection* section = sectionLabelled(sectionLabel.toStdString());
        if (!section) return;
        CardDragGeometry::DragRequest request;
        request.sessionId = id;
        request.pinKey = host.pinKey(id);
        request.draggingPinned = host.isPinnedCard(id);
        request.startX = startX;
        request.startY = startY;
        request.wellOpen = host.wellOpen(id);
        request.isCowork = isCowork;
        request.completionMode = host.completionMode();
        const DragFrameIndex cards(host.cardFrames());
        DragFrameIndex headers(host.headerFrames());
        const CardDragGeometry::DropSections split = CardDragGeometry::dropSections(sections, section->label);
        std::optional<CardDragState> started =
            CardDragGeometry::begin(request, *section, split.among, split.refusing, cards, headers);
        if (!started) return;
        card = std::move(started);
        // Replaced only once the drag has started, so a refused start leaves the earlier frames in
        // place.
        headersAtStart = std::move(headers);
        begin();
    }
    // While one card is dragged, changes that name another card are dropped.
    if (card->sessionId != id) return;
    card->pointerX = x;
    card->pointerY = y;
    refresh();
}

void SessionListDragController::cardDragEnded(const QString& sessionId) {
    if (!card || card->sessionId != sessionId.toStdString()) return;
    edgeScroll.stop();
    latch->raise();
    // The state is taken out and card cleared before any signal or host call, so code that runs
    // from those finds no live card drag, and new sections have nothing to cancel.
    const CardDragState ended = std::move(*card);
    card.reset();
    std::optional<MoveActions::CardMove> move;
    if (const std::optional<CardDropResolver::Target> target = ended.target()) {
        // Looked up now, since the sections may have changed during the drag; if the target's
        // label is gone, the move carries an empty list of ids. The ids are copied, so the move
        // stays whole when sections is replaced further down.
        const DragSection* destination = sectionLabelled(target->group);
        move = MoveActions::CardMove{ended.sessionId, ended.key, ended.group, target->group, target->seat,
                                     destination ? destination->renderedIds : std::vector<std::string>()};
    }
    refresh();
    // The host hears of the end before the move, and also when there was no target to drop on.
    host.cardDragEnded(ended.sessionId);
    if (move) host.moveCard(*move, true);
}

// Ends the drag without a move and without raising the latch; the host still hears of the end.
void SessionListDragController::cancelCardDrag() {
    if (!card) return;
    edgeScroll.stop();
    // Copied first, because the reset destroys the state that holds the id.
    const std::string sessionId = card->sessionId;
    card.reset();
    refresh();
    host.cardDragEnded(sessionId);
}

void SessionListDragController::groupDragChanged(const QString& label, double handleInset, double startX, double startY,
                                                 double y) {
    const std::string name = label.toStdString();
    if (!group) {
        if (card) return;
        DragFrameIndex headers(host.headerFrames());
        std::optional<GroupDragState> started = GroupDragGeometry::begin(
            {name, startX, startY, handleInset, host.groupContentHeight()}, sections, headers);
        // As with a card, a refused start leaves group empty and the next change tries again.
        if (!started) return;
        group = std::move(started);
        headersAtStart = std::move(headers);
        begin();
    }
    if (group->label != name) return;
    group->pointerY = y;
    refresh();
}

void SessionListDragController::groupDragEnded(const QString& label) {
    if (!group || group->label != label.toStdString()) return;
    edgeScroll.stop();
    dropped = true;
    Q_EMIT justDroppedChanged();
    // The header's fold toggle ignores the release of a drag; it sees the flag until the next turn.
    QTimer::singleShot(0, this, [this] {
        dropped = false;
        Q_EMIT justDroppedChanged();
    });
    const GroupDragState ended = std::move(*group);
    group.reset();
    std::optional<GroupDragGeometry::GroupMove> move;
    if (const std::optional<GroupDragState::Drop> drop = ended.drop()) {
        // The drop's seat counts from the start of the band: with a lower bound of 2, seat 1
        // becomes position 3.
        move = GroupDragGeometry::groupMove(ended.label, ended.band.lower + drop->seat, ended.band, sections);
    }
    refresh();
    if (move) host.moveGroup(*move, true);
}

// Unlike a cancelled card drag, this tells the host nothing, as Host has no call for the end of a
// group drag.
void SessionListDragController::cancelGroupDrag() {
    if (!group) return;
    edgeScroll.stop();
    group.reset();
    refresh();
}

void SessionListDragController::moveGroup(const QString& label, int step, bool announce) {
    // A step for which stepMove finds no move is dropped without a word to the host.
    if (const std::optional<GroupDragGeometry::GroupMove> move = GroupDragGeometry::stepMove(label.toStdString(), sections, step)) {
        host.moveGroup(*move, announce);
    }
}

bool SessionListDragController::canMoveCard(const QString& sessionId, const QString& sectionLabel, int step) const {
    const DragSection* section = sectionLabelled(sectionLabel.toStdString());
    return section && MoveActions::canMoveCard(sessionId.toStdString(), *section, step, host.completionMode());
}

void SessionListDragController::moveCard(const QString& sessionId, const QString& sectionLabel, int step) {
    const DragSection* section = sectionLabelled(sectionLabel.toStdString());
    if (!section) return;
    const std::string id = sessionId.toStdString();
    if (const std::optional<MoveActions::CardMove> move =
            MoveActions::cardMove(id, host.pinKey(id), *section, step, host.completionMode())) {
        host.moveCard(*move, false);
    }
}

double SessionListDragController::cardLift(const QString& sessionId) const {
    const DragPresentation::Drags drags = DragPresentation::current(card, previewCard, group, previewGroup);
    // A card that is not lifted gives 0, the same as one lifted by no distance; the style calls
    // pass the empty value on and keep the two apart.
    return DragPresentation::cardDragLift(sessionId.toStdString(), drags).value_or(0);
}

double SessionListDragController::groupLift(const QString& label) const {
    const DragPresentation::Drags drags = DragPresentation::current(card, previewCard, group, previewGroup);
    return DragPresentation::groupDragLift(label.toStdString(), drags).value_or(0);
}

QVariantMap SessionListDragController::cardLiftStyle(const QString& sessionId) const {
    const DragPresentation::Drags drags = DragPresentation::current(card, previewCard, group, previewGroup);
    return liftStyle(DragPresentation::cardDragLift(sessionId.toStdString(), drags));
}

QVariantMap SessionListDragController::groupLiftStyle(const QString& label) const {
    const DragPresentation::Drags drags = DragPresentation::current(card, previewCard, group, previewGroup);
    return liftStyle(DragPresentation::groupDragLift(label.toStdString(), drags));
}

QVariantMap SessionListDragController::rowLiftStyle(const QString& sessionId, const QString& label) const {
    const DragPresentation::Drags drags = DragPresentation::current(card, previewCard, group, previewGroup);
    std::optional<double> distance = DragPresentation::cardDragLift(sessionId.toStdString(), drags);
    // The test is for a missing distance, not for zero, so a dragged card that has not moved yet
    // still keeps its own lift.
    if (!distance) distance = DragPresentation::groupDragLift(label.toStdString(), drags);
    return liftStyle(distance);
}

void SessionListDragController::refresh() {
    ++changes;
    const DragPresentation::Drags drags = DragPresentation::current(card, previewCard, group, previewGroup);
    halo = DragPresentation::halo(drags, sections);
    line = DragPresentation::dropLine(drags, sections);
    // Placed by the header frames measured at the drag's start, whereas halo and line are worked
    // out from the current sections.
    caption = DragPresentation::dragCaption(sections, drags, headersAtStart, host.text);
    speakCaption();
    Q_EMIT dragChanged();
}

void SessionListDragController::speakCaption() {
    // A caption that went and comes back is a new one: its text is spoken again.
    if (!caption) {
        captionVoice = {};
        return;
    }
    // This runs on every refresh, so with each pointer move; the announcer decides whether the
    // text is to be spoken this time.
    if (const std::optional<std::string> spoken = captionVoice.announcement(caption->text)) {
        AccessibilityAnnouncer::shared().announce(QString::fromStdString(*spoken),
                                                  AccessibilityAnnouncer::Priority::assertive);
    }
}

QRectF SessionListDragController::haloFrame() const {
    if (!halo) return {};
    return {halo->frame.x, halo->frame.y, halo->frame.width, halo->frame.height};
}

// Without a halo this is an invalid QColor; haloVisible tells the two cases apart.
QColor SessionListDragController::haloColor() const { return halo ? qColor(halo->hue) : QColor(); }

QColor SessionListDragController::lineColor() const { return line ? qColor(line->hue) : QColor(); }

} // namespace torvel
