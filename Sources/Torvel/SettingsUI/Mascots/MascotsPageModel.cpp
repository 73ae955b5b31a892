/*
 * Works out each value the Mascots page shows when it is asked for, from the defaults store, the
 * creature cast and the localiser. Changes to the cast's seats, the language or the bound settings
 * all come out as the single `changed` signal, on which the views read the properties again.
 * Choices travel the other way, into the cast, the store or both, and the setters emit nothing
 * themselves: the redraw comes back through those same sources. Only the sharing mode the cast had
 * at construction is remembered, as the fallback for an empty store.
 */
#include "Torvel/SettingsUI/Mascots/MascotsPageModel.h"

#include "Torvel/Creatures/CreatureCastFace.h"
#include "TorvelCore/Creatures/Casting/CreatureCast.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/SettingsUI/SettingsNavigation.h"
#include "Torvel/SettingsUI/UserSettings.h"
#include "TorvelCore/SettingsUI/Mascots/MascotsPageRules.h"

#include <QLocale>
#include <QMetaObject>
#include <QVariantMap>

namespace torvel {

namespace {

// The getters read these four keys straight from the store, and setSettings() watches the same
// four. A getter that starts reading another key needs it added to that list too, or the page will
// not redraw when it changes.
constexpr const char* modeKey = "creatureAssignmentMode";
constexpr const char* islandMascotModeKey = "islandMascotMode";
constexpr const char* collectionKey = "creatureCollection";
constexpr const char* idleSpeciesKey = "creatureIdleSpecies";

QString qt(const std::string& text) { return QString::fromStdString(text); }

} // namespace

MascotsPageModel::MascotsPageModel(Host host, QObject* parent) : QObject(parent), host(std::move(host)) {
    // The parameter `host` has been moved from by now, so the body reads the member through
    // `this->`. The cast is used without a check and must not be null; the face, the localiser and
    // the navigation may be.
    initialMode = CreatureAssignmentModes::rawValue(this->host.cast->assignmentMode());
    if (this->host.face) connect(this->host.face, &CreatureCastFace::seatRevisionChanged, this, &MascotsPageModel::changed);
    if (this->host.l10n) connect(this->host.l10n, &L10n::languageChanged, this, &MascotsPageModel::changed);
    if (this->host.navigation)
        connect(this->host.navigation, &SettingsNavigation::requestedAnchorChanged, this, [this] {
            // Before the page is shown the request is left waiting in the navigation object, and
            // shown() picks it up.
            if (visible) scrollToTheRequestedSection();
        });
}

void MascotsPageModel::setSettings(UserSettings* settings) {
    // Setting the same object twice must not connect it twice, or each change would redraw the
    // page more than once.
    if (settings == bound) return;
    // Cuts every connection from the old settings object to this page, so its later changes no
    // longer redraw it. `bound` is a QPointer and reads null if that object was destroyed first.
    if (bound) disconnect(bound, nullptr, this, nullptr);
    bound = settings;
    if (bound) {
        for (const char* key : {modeKey, islandMascotModeKey, collectionKey, idleSpeciesKey}) bound->watch(QString::fromLatin1(key));
        connect(bound, &UserSettings::valueChanged, this, &MascotsPageModel::changed);
    }
    // Sent on unbinding as well, because `settings` itself notifies through this signal.
    Q_EMIT changed();
}

QString MascotsPageModel::text(const QString& key) const { return qt(L10n::text(key.toStdString(), language())); }

std::string MascotsPageModel::language() const {
    return host.l10n ? host.l10n->currentEffectiveLanguage() : std::string(L10n::english);
}

UserDefaults& MascotsPageModel::defaults() const { return *host.defaults; }

// While nothing is stored this stays at the mode the cast had when the page was made, even if the
// cast's mode changes later.
std::string MascotsPageModel::storedMode() const { return defaults().stringForKey(modeKey).value_or(initialMode); }

QStringList MascotsPageModel::segmentTitles() const {
    QStringList titles;
    for (const auto& segment : MascotsPage::sharingSegments()) titles << text(QString::fromLatin1(segment.titleKey));
    return titles;
}

QString MascotsPageModel::modeSelection() const { return qt(storedMode()); }

int MascotsPageModel::selectedSegment() const {
    return static_cast<int>(MascotsPage::selectedSegment(storedMode(), host.cast->assignmentMode()));
}

// Follows the mode the cast has in effect, as single() does, not the stored one that
// modeSelection() returns. The two can differ, so keep the descriptive texts on this side.
QString MascotsPageModel::explanation() const {
    return text(QString::fromLatin1(MascotsPage::explanationKey(host.cast->effectiveAssignmentMode())));
}

bool MascotsPageModel::single() const { return host.cast->effectiveAssignmentMode() == CreatureAssignmentMode::single; }

QString MascotsPageModel::yourMascotsTitle() const {
    return text(single() ? QStringLiteral("creature_your_mascot") : QStringLiteral("creature_your_mascots"));
}

// A lookup that hands back the key itself means that no table names the collection, so the plain
// id is shown instead of a raw key.
QString MascotsPageModel::collectionName(const std::string& collectionID) const {
    const std::string key = MascotsPage::collectionTitleKey(collectionID);
    const std::string name = L10n::text(key, language());
    return qt(name == key ? collectionID : name);
}

QString MascotsPageModel::collectionTitle(const QString& collectionID) const {
    // "system" is a setting, not a locale name, so it is mapped to the system locale before a
    // QLocale is built from the choice. The locale matters for capitals: in Turkish, "i" becomes a
    // dotted capital.
    const std::string chosen = host.l10n ? host.l10n->language() : std::string("system");
    const QLocale locale = chosen == "system" ? QLocale::system() : QLocale(qt(chosen));
    return locale.toUpper(collectionName(collectionID.toStdString()));
}

QStringList MascotsPageModel::collectionCastRows() const {
    QStringList rows;
    // Collections without species are left out here as in both group lists. The result backs a
    // CONSTANT property, so it must not come to depend on anything that changes while the page
    // lives.
    for (const auto& collection : CreatureCast::builtInCollections())
        if (!collection.species.empty()) rows << qt(collection.id);
    return rows;
}

QVariantMap MascotsPageModel::collectionOption(const std::string& collectionID) const {
    return QVariantMap{{"value", qt(collectionID)}, {"label", collectionName(collectionID)}};
}

QVariantList MascotsPageModel::collectionOptions() const {
    QVariantList options;
    for (const QString& id : collectionCastRows()) options.append(collectionOption(id.toStdString()));
    // The menagerie is added by hand after the others, with its own label key instead of the name
    // lookup in collectionOption().
    options.append(QVariantMap{{"value", qt(CreatureCast::menagerie().id)}, {"label", text("collection_menagerie")}});
    return options;
}

// Reads the store, not the cast, and shows "celestial" as chosen while nothing is stored.
QString MascotsPageModel::collectionSelection() const {
    return qt(defaults().stringForKey(collectionKey).value_or("celestial"));
}

QString MascotsPageModel::collectionSubtitle() const {
    return collectionSelection().toStdString() == CreatureCast::menagerie().id ? text("creature_collection_menagerie_desc")
                                                                              : QString();
}

bool MascotsPageModel::rivadIncluded() const { return MascotsPage::rivadIncluded(host.cast->rotationZovuvID()); }

bool MascotsPageModel::rivadLookStarlight() const {
    return MascotsPage::rivadLookSelection(host.cast->rotationZovuvSeat()) == ZovuvVariant::starlight;
}

QVariantMap MascotsPageModel::tile(const std::string& id, const QString& name, bool selected) const {
    // When the id names no Rivad look, both flags below are false, since an empty optional never
    // equals a value. The starlight id sets both flags, the classic id only `rivad`.
    const auto look = ZovuvVariants::fromID(id);
    return QVariantMap{{"id", qt(id)},
                       {"name", name},
                       {"rivad", look.has_value()},
                       {"starlight", look == ZovuvVariant::starlight},
                       {"selected", selected}};
}

// The mascots that take part now. No tile is marked selected, since this list shows members and
// not a choice. In the menagerie each collection with species gets its own group and Rivad follows
// in a last one: two such collections and a seated Rivad give three groups. With any other
// collection there is one group, and Rivad is its last tile.
QVariantList MascotsPageModel::memberGroups() const {
    const auto seat = host.cast->rotationZovuvSeat();
    // Both callers add this tile only when a seat is set, so the classic fallback just keeps the
    // optional from being read while empty.
    const auto rivadTile = [&] {
        return tile(ZovuvVariants::id(seat.value_or(ZovuvVariant::classic)),
                    seat == ZovuvVariant::starlight ? text("creature_zovuv_starlight") : QStringLiteral("Rivad"), false);
    };
    const auto group = [&](const std::string& headerID, const std::vector<SpeciesSpec>& species, bool rivad) {
        QVariantList tiles;
        for (const SpeciesSpec& each : species) tiles.append(tile(each.id, qt(each.name), false));
        if (rivad) tiles.append(rivadTile());
        return QVariantMap{{"collectionID", qt(headerID)}, {"title", collectionTitle(qt(headerID))}, {"tiles", tiles}};
    };
    QVariantList groups;
    if (host.cast->activeCollectionID() == CreatureCast::menagerie().id) {
        for (const auto& collection : CreatureCast::builtInCollections())
            if (!collection.species.empty()) groups.append(group(collection.id, collection.species, false));
        if (seat) groups.append(group(std::string(ZovuvVariants::classicID), {}, true));
    } else {
        groups.append(group(host.cast->activeCollectionID(), host.cast->activeCollection().species, seat.has_value()));
    }
    return groups;
}

// Unlike memberGroups(), this does not depend on the active collection: it offers both Rivad looks
// first, then every built-in species, and marks the cast's single choice by id.
QVariantList MascotsPageModel::chooserGroups() const {
    const auto selected = host.cast->singleSpeciesSelectionID();
    const auto isSelected = [&](const std::string& id) { return selected == id; };
    QVariantList groups;
    const std::string classic(ZovuvVariants::classicID);
    const std::string starlight(ZovuvVariants::starlightID);
    groups.append(QVariantMap{{"collectionID", qt(classic)},
                              {"title", collectionTitle(qt(classic))},
                              {"tiles", QVariantList{tile(classic, QStringLiteral("Rivad"), isSelected(classic)),
                                                     tile(starlight, text("creature_zovuv_starlight"), isSelected(starlight))}}});
    for (const auto& collection : CreatureCast::builtInCollections()) {
        if (collection.species.empty()) continue;
        QVariantList tiles;
        for (const SpeciesSpec& each : collection.species) tiles.append(tile(each.id, qt(each.name), isSelected(each.id)));
        groups.append(QVariantMap{{"collectionID", qt(collection.id)}, {"title", collectionTitle(qt(collection.id))}, {"tiles", tiles}});
    }
    return groups;
}

QString MascotsPageModel::singleHint() const { return single() ? text("creature_single_species_hint") : QString(); }

// No rules give an empty hint, one rule has its own sentence, and from two on the count replaces
// "%d" in the shared sentence, so three rules put "3" there.
QString MascotsPageModel::rulesHint() const {
    const std::size_t rules = host.cast->rules().size();
    if (rules == 0) return {};
    if (rules == 1) return text("creature_rules_override_hint_one");
    return text("creature_rules_override_hint_many").replace(QStringLiteral("%d"), QString::number(rules));
}

// The first three options carry an empty group, so they stand outside the collections that head
// the species after them.
QVariantList MascotsPageModel::idleOptions() const {
    QVariantList options{
        QVariantMap{{"value", QString()}, {"label", text("creature_idle_inherit")}, {"group", QString()}},
        QVariantMap{{"value", qt(std::string(ZovuvVariants::classicID))}, {"label", text("collection_zovuv_classic")}, {"group", QString()}},
        QVariantMap{{"value", qt(std::string(ZovuvVariants::starlightID))}, {"label", text("creature_zovuv_starlight")}, {"group", QString()}},
    };
    options.append(speciesOptions());
    return options;
}

QVariantList MascotsPageModel::speciesOptions() const {
    QVariantList options;
    for (const auto& collection : CreatureCast::builtInCollections())
        for (const SpeciesSpec& each : collection.species)
            options.append(QVariantMap{{"value", qt(each.id)}, {"label", qt(each.name)}, {"group", collectionName(collection.id)}});
    return options;
}

QString MascotsPageModel::idleSpecies() const { return qt(defaults().stringForKey(idleSpeciesKey).value_or("")); }

bool MascotsPageModel::keepOnIslandSelection() const {
    return MascotsPage::keepOnIsland(defaults().stringForKey(islandMascotModeKey));
}

// The sign is tested before the cast to size_t, which would turn -1 into a huge index. With three
// segments, 0 to 2 are taken and 3 is refused.
bool MascotsPageModel::pickSegment(int index) {
    const auto& segments = MascotsPage::sharingSegments();
    if (index < 0 || static_cast<std::size_t>(index) >= segments.size()) return false;
    const std::string raw = CreatureAssignmentModes::rawValue(segments[static_cast<std::size_t>(index)].mode);
    chooseMode(qt(raw));
    // Read back instead of assumed: chooseMode() returns without storing when the rules reject the
    // raw value, and the caller must then hear false.
    return storedMode() == raw;
}

void MascotsPageModel::chooseMode(const QString& raw) {
    const auto mode = MascotsPage::modePick(raw.toStdString());
    if (!mode) return;
    // The mode is stored before the cast is told, so a redraw that the cast sets off already finds
    // the new value in storedMode(). What is written is the parsed mode's own raw value, not the
    // text passed in.
    defaults().set(UserDefaults::Value(CreatureAssignmentModes::rawValue(*mode)), modeKey);
    host.cast->setAssignmentMode(*mode);
}

// Nothing is stored here, yet collectionSelection() reads the store, so the picker follows only
// once the cast has written the choice.
void MascotsPageModel::chooseCollection(const QString& collectionID) {
    host.cast->consumeActivePoolCompat();
    host.cast->setActiveCollection(collectionID.toStdString());
}

// Turning Rivad on always starts with the starlight look and hands the cast the sessions on
// screen, or an empty list when the host gives no way to get them.
void MascotsPageModel::setRivadIncluded(bool included) {
    if (included)
        host.cast->setRotationZovuv(std::string(ZovuvVariants::starlightID),
                                    host.drawnSessions ? host.drawnSessions() : std::vector<SessionSeatRequest>());
    else
        host.cast->setRotationZovuv("");
}

// Makes the same cast call as including Rivad, but passes no sessions.
void MascotsPageModel::chooseRivadLook(bool starlight) {
    host.cast->setRotationZovuv(ZovuvVariants::id(starlight ? ZovuvVariant::starlight : ZovuvVariant::classic));
}

void MascotsPageModel::chooseSingle(const QString& id) { host.cast->setSingleSpecies(id.toStdString()); }

// The id is not checked here. Both writes are needed, because idleSpecies() reads the store while
// the cast is told separately.
void MascotsPageModel::chooseIdleSpecies(const QString& id) {
    defaults().set(UserDefaults::Value(id.toStdString()), idleSpeciesKey);
    host.cast->setIdleSpecies(id.toStdString());
}

// Only the store is written and the cast is not told. The page redraws because setSettings()
// watches this key.
void MascotsPageModel::setKeepOnIslandSelection(bool keep) {
    defaults().set(UserDefaults::Value(MascotsPage::islandMascotMode(keep)), islandMascotModeKey);
}

void MascotsPageModel::shown() {
    // Set before the scroll, so that anchor requests arriving from now on are answered as they
    // come.
    visible = true;
    scrollToTheRequestedSection();
}

void MascotsPageModel::scrollToTheRequestedSection() {
    // Other anchors are left untouched for whoever handles them.
    if (!host.navigation || host.navigation->requestedAnchor() != SettingsAnchor::islandMascot) return;
    // After one turn of the event loop, so the form is laid out when the view scrolls.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Checked again because the request may have changed or been answered while this call
            // was queued. If two calls are queued for one request, the first clears the anchor and
            // the second stops here, so the view scrolls once. With `this` as context, the call is
            // dropped if the page is destroyed first.
            if (host.navigation->requestedAnchor() != SettingsAnchor::islandMascot) return;
            Q_EMIT scrollToIslandMascot();
            // Cleared so that showing the page again does not scroll again. If this sets off the
            // navigation's change signal, the handler finds no island-mascot anchor and returns.
            host.navigation->setRequestedAnchor(std::nullopt);
        },
        Qt::QueuedConnection);
}

} // namespace torvel
