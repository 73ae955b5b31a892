/*
 * Translates between the Qt types the view works with and the plain C++ tab code. Tabs and rungs
 * arrive as text, are turned into enum values by the helpers below, and results go back as
 * strings, colours, fonts and small structs. The bridge keeps no tab state: each call gets the
 * selection, ids and switches it needs and builds a temporary bar where one is required. Text
 * methods take the language as an argument, while `language` reports the shared one.
 */
#include "Torvel/Chrome/Tabs/TabBridge.h"

#include "Torvel/Chrome/ChromeBridge.h"
#include "Torvel/Chrome/Tabs/PanelTabBar.h"
#include "Torvel/Chrome/Tabs/TabBarDoor.h"
#include "Torvel/Chrome/Tabs/TabEmptyLine.h"
#include "Torvel/Chrome/Tabs/TabFace.h"
#include "Torvel/Chrome/Tabs/TabResidueLine.h"
#include "Torvel/Chrome/Tabs/TabRowLayout.h"
#include "Torvel/Chrome/Tabs/TabRung.h"
#include "Torvel/Chrome/Tabs/TabWash.h"
#include "Torvel/L10n/TextLookup.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <set>
#include <string>

namespace torvel {

namespace {

QColor qColor(const ThemeColor& color) { return ChromeBridge::qColor(color); }

QString qText(const std::string& text) { return QString::fromStdString(text); }

// An unknown name becomes All, so a single-tab call always has a tab to work with; `tabsNamed`
// drops unknown names instead.
PanelTab tabNamed(const QString& raw) { return PanelTabs::fromRaw(raw.toStdString()).value_or(PanelTab::all); }

// Any text but "tight", empty text included, means comfortable.
TabRung rungNamed(const QString& raw) { return raw == QLatin1String("tight") ? TabRung::tight : TabRung::comfortable; }

// Unknown names are skipped rather than read as All, which would add a tab nobody selected.
// Repeated names collapse in the set.
std::set<PanelTab> tabsNamed(const QStringList& raws) {
    std::set<PanelTab> tabs;
    for (const QString& raw : raws) {
        if (auto tab = PanelTabs::fromRaw(raw.toStdString())) tabs.insert(*tab);
    }
    return tabs;
}

// Listed in the order of `allCases`, so the same set always gives the same list. Only the pointer
// is passed to `fromUtf8`, which reads up to the terminating zero, so raw values must be
// zero-terminated.
QStringList rawValues(const std::set<PanelTab>& tabs) {
    QStringList raws;
    for (PanelTab tab : PanelTabs::allCases) {
        if (tabs.contains(tab)) raws << QString::fromUtf8(PanelTabs::rawValue(tab).data());
    }
    return raws;
}

// An id listed twice is kept once.
std::set<std::string> idSet(const QStringList& ids) {
    std::set<std::string> set;
    for (const QString& id : ids) set.insert(id.toStdString());
    return set;
}

} // namespace

// The shared signal is forwarded as the bridge's own; Qt drops the connection when either object
// is destroyed.
TabBridge::TabBridge(QObject* parent) : QObject(parent) {
    connect(&L10n::shared(), &L10n::languageChanged, this, &TabBridge::languageChanged);
}

QString TabBridge::language() const { return QString::fromStdString(L10n::shared().currentEffectiveLanguage()); }

QColor TabBridge::tabIdentity(const QString& tab) const { return qColor(TorvelTheme::tabIdentity(tabNamed(tab))); }

double TabBridge::rungGap(const QString& rung) const { return TabRungs::tabGap(rungNamed(rung)); }
double TabBridge::rungPadding(const QString& rung) const { return TabRungs::horizontalPadding(rungNamed(rung)); }
double TabBridge::rungDotGap(const QString& rung) const { return TabRungs::dotGap(rungNamed(rung)); }

// Rebuilds a whole bar from the lists, asks it for its models and copies them into Qt types.
// `tabMenusArmed` keeps its default of false, so `menuOpens` is false in these models and is not
// copied; the accessibility actions are not passed on either.
QList<TabButtonModel> TabBridge::tabBarTabs(const QStringList& working, const QStringList& pending,
                                            const QStringList& done, const QStringList& priority,
                                            const QStringList& visible, const QStringList& selection,
                                            bool invertClick, const QStringList& pinnedIds,
                                            bool hasArchiveAction, const QString& language) const {
    PanelTabBar bar;
    bar.membership.working = idSet(working);
    bar.membership.pending = idSet(pending);
    bar.membership.done = idSet(done);
    bar.membership.priority = idSet(priority);
    bar.visible = tabsNamed(visible);
    bar.selection = TabSelection(tabsNamed(selection));
    bar.invertClick = invertClick;
    bar.tabPinnedIds = idSet(pinnedIds);
    // Only whether an archive action exists matters to what the tabs show; the view calls its own.
    if (hasArchiveAction) bar.onArchiveTab = [](PanelTab) {};

    QList<TabButtonModel> tabs;
    for (const PanelTabBar::TabModel& model : bar.tabs(textLookupIn(language.toStdString()))) {
        TabButtonModel tab;
        tab.tab = QString::fromUtf8(PanelTabs::rawValue(model.tab).data());
        tab.word = qText(model.word);
        tab.count = static_cast<int>(model.count);
        tab.countText = qText(model.countText);
        tab.selected = model.selected;
        tab.hasTidyPlan = model.tidyPlan.has_value();
        // A null string stands for no title, which also covers a plan with nothing to archive.
        tab.menuTitle = model.menuTitle ? qText(*model.menuTitle) : QString();
        // Without a plan, `archivable` and `staying` keep the defaults of TabButtonModel.
        if (model.tidyPlan) {
            for (const std::string& id : model.tidyPlan->archivable) tab.archivable << qText(id);
            tab.staying = model.tidyPlan->staying;
        }
        tab.focusId = qText(model.focusId);
        tab.hint = qText(model.hint);
        tab.accessibilityValue = qText(model.accessibilityValue);
        tabs.push_back(tab);
    }
    return tabs;
}

// The temporary bar serves only to combine the two flags: Command held with plain clicks selecting
// alone combines, and Command held with `invertClick` on does not. Unknown names leave the
// selection before the press, so `changed` compares against the cleaned set, not the list passed
// in.
TabPressResult TabBridge::pressTab(const QStringList& selection, const QString& tab, bool commandHeld,
                                   bool invertClick) const {
    PanelTabBar bar;
    bar.invertClick = invertClick;
    const auto result = PanelTabBar::press(TabSelection(tabsNamed(selection)), tabNamed(tab), bar.combining(commandHeld));
    TabPressResult pressed;
    pressed.selection = rawValues(result.selection.tabs);
    pressed.changed = result.changed;
    return pressed;
}

// Places the tab group and the door in a row whose top-left corner is (0, 0), so the frames are
// relative to the row. A group or door that gets no place leaves its numbers at the defaults of
// TabRowFrames, and `rung` is written only when the tight form was chosen.
TabRowFrames TabBridge::tabRowPlacement(double width, double height, const QSizeF& comfortable, const QSizeF& tight,
                                        const QSizeF& door) const {
    const TabRowLayout::Group group{comfortable, tight};
    const auto placement = TabRowLayout::place(QRectF(0, 0, width, height), group, door);
    TabRowFrames frames;
    if (placement.group) {
        frames.groupX = placement.group->x();
        frames.groupY = placement.group->y();
        frames.groupWidth = placement.group->width();
    }
    if (placement.groupRung == TabRung::tight) frames.rung = QStringLiteral("tight");
    if (placement.door) {
        frames.doorX = placement.door->x();
        frames.doorY = placement.door->y();
    }
    return frames;
}

QColor TabBridge::tabFaceLineColor(bool selected, bool hovered, bool pressed) const {
    return qColor(TabFace::lineColor(selected, hovered, pressed));
}

// No fill from TabWash becomes a transparent colour, so the view always gets one it can paint.
QColor TabBridge::tabWashFill(bool hovered, bool pressed) const {
    const auto fill = TabWash::fill(hovered, pressed);
    return fill ? qColor(*fill) : QColor(Qt::transparent);
}

// Any dot other than lit is reported as "ring".
QString TabBridge::tabFaceDot(int count) const {
    return TabFace::dot(count) == TabFace::Dot::lit ? QStringLiteral("lit") : QStringLiteral("ring");
}

bool TabBridge::tabShowsDotAndCount(const QString& tab) const { return TabFace::showsDotAndCount(tabNamed(tab)); }

QFont TabBridge::tabWordFont() const { return ChromeBridge::panelFont(TabFace::textSize, QFont::Medium); }

// The size matches the word's font; only the weight follows the selection.
QFont TabBridge::tabCountFont(bool selected) const {
    return ChromeBridge::panelFont(TabFace::textSize, TabFace::countWeight(selected));
}

bool TabBridge::doorShowsLiveSeat(int count) const { return TabBarDoor::showsLiveSeat(count); }
QString TabBridge::doorCountText(int count) const { return qText(TabBarDoor::countText(count)); }

// TabResidue is filled by position, so groups must stay its first field and cards its second.
QString TabBridge::residueWords(int groups, int cards, const QString& language) const {
    return qText(TabResidueLine::words(TabResidue{groups, cards}, textLookupIn(language.toStdString())));
}

// Names that match no tab are dropped first, so a list holding only such names is worded like an
// empty selection.
QString TabBridge::emptyWords(const QStringList& selection, const QString& language) const {
    return qText(TabEmptyLine::words(TabSelection(tabsNamed(selection)), textLookupIn(language.toStdString())));
}

} // namespace torvel
