/*
 * Resolves a text key to wording in the user's language. The stored choice, or the first preferred
 * language of the environment when the choice is "system", is reduced to a language code; that
 * code selects a table, and a key missing there is sought in English. Tables are built lazily,
 * once per language, from the compiled pairs, the Linux wording and the spelled-out key names. The
 * choice sits behind a mutex, while the finished tables are read without a lock.
 */
#include "Torvel/L10n/L10n.h"

#include "Torvel/HotKeys/KeyNames.h"
#include "Torvel/SettingsUI/LinuxWording.h"
#include "TorvelCore/Panel/PanelFormat.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdlib>
#include <deque>
#include <mutex>

namespace torvel {

namespace {

// The table is named by a function pointer, so no language's pairs are fetched until its table is
// built.
struct LanguageList {
    std::string_view code;
    std::span<const L10n::Entry> (*entries)();
};

const std::vector<LanguageList>& languageLists() {
    // Allocated and never freed, so lookups still work while other static objects are being
    // destroyed at exit. The order here is the order languageCodes() reports.
    static const auto* lists = new std::vector<LanguageList>{
        {"en", &L10n::englishEntries},      {"zh", &L10n::chineseSimplifiedEntries},
        {"zh-Hant", &L10n::chineseTraditionalEntries}, {"de", &L10n::germanEntries},
        {"ja", &L10n::japaneseEntries},     {"ko", &L10n::koreanEntries},
        {"tr", &L10n::turkishEntries},      {"es", &L10n::spanishEntries},
        {"fr", &L10n::frenchEntries},
    };
    return *lists;
}

// Later pairs replace earlier ones with the same key, so `entries` wins over `base`. The table
// holds views only: the texts must outlive it.
L10n::Table tableOf(std::span<const L10n::Entry> entries, const L10n::Table* base) {
    L10n::Table table = base ? *base : L10n::Table();
    table.reserve(table.size() + entries.size());
    for (const L10n::Entry& entry : entries) table.insert_or_assign(entry.key, entry.text);
    return table;
}

// One language's table: its own pairs (German's over English), then the Linux wording, with the
// keys it names spelled as the language names them; `spelled` keeps those texts.
L10n::Table buildTable(const LanguageList& list, std::deque<std::string>& spelled) {
    L10n::Table table;
    if (list.code == "de") {
        // German falls back per key within its own table, so it starts as a copy of English.
        const L10n::Table englishTable = tableOf(L10n::englishEntries(), nullptr);
        table = tableOf(list.entries(), &englishTable);
    } else {
        table = tableOf(list.entries(), nullptr);
    }
    // Applied after the language's own pairs so that the Linux wording replaces them where both
    // have the key.
    for (const LinuxWording::Entry& entry : LinuxWording::entries(list.code)) table.insert_or_assign(entry.key, entry.text);
    const KeyNames& keys = KeyNames::of(list.code);
    for (auto& [key, text] : table) {
        // Only a text with a brace can hold a key name to spell out; the others skip the copy.
        if (text.find('{') == std::string_view::npos) continue;
        std::string written = keys.spelledOut(text);
        // The table keeps a view of this string, so it needs a home that does not move. A deque
        // leaves its elements in place when it grows at the end; a vector could move them and
        // leave the views dangling.
        if (written != text) text = spelled.emplace_back(std::move(written));
    }
    return table;
}

// Each table is built at its language's first lookup, once, and only read afterwards.
struct LazyTable {
    // Guards the two members below: they are written inside the one call made through this flag.
    std::once_flag built;
    L10n::Table table;
    std::deque<std::string> spelled;
};

const L10n::Table* tableFor(std::string_view language) {
    const std::vector<LanguageList>& lists = languageLists();
    // One slot per language, at the same index as in the list. A once_flag can be neither copied
    // nor moved, so the slots sit in a fixed array instead of a growing vector.
    static auto* const tables = new LazyTable[lists.size()];
    for (std::size_t index = 0; index < lists.size(); ++index) {
        if (lists[index].code != language) continue;
        LazyTable& lazy = tables[index];
        // Threads that ask for the same language together wait here until the table is complete.
        // Other languages are not held up, since each slot has its own flag.
        std::call_once(lazy.built, [&] { lazy.table = buildTable(lists[index], lazy.spelled); });
        return &lazy.table;
    }
    // "system" is no code in the list, so it ends here as well; callers must resolve it first or
    // accept the English fallback.
    return nullptr;
}

std::string storedLanguage() {
    const auto defaults = SettingsStore::defaults();
    if (!defaults) return std::string(L10n::systemChoice);
    return defaults->stringForKey(L10n::languageDefaultsKey).value_or(std::string(L10n::systemChoice));
}

} // namespace

L10n& L10n::shared() {
    // Never deleted, so the reference stays good until the process ends.
    static L10n* const instance = [] {
        auto* created = new L10n();
        // Whichever thread asks first, the localiser lives on the main thread.
        if (auto* application = QCoreApplication::instance()) created->moveToThread(application->thread());
        return created;
    }();
    return *instance;
}

L10n::L10n(PreferredLanguages preferredLanguages, QObject* parent)
    : QObject(parent), preferredLanguages(std::move(preferredLanguages)), currentLanguage(storedLanguage()) {}

std::string L10n::language() const {
    std::lock_guard guard(lock);
    return currentLanguage;
}

void L10n::setLanguage(const std::string& language) {
    {
        // The lock covers only the compare and the assignment. It must be free before the signal
        // goes out: a directly connected slot that calls language() would otherwise lock the same
        // mutex again and hang.
        std::lock_guard guard(lock);
        // Choosing the current language again neither writes the setting nor announces anything.
        if (currentLanguage == language) return;
        currentLanguage = language;
    }
    if (const auto defaults = SettingsStore::defaults()) defaults->set(language, languageDefaultsKey);
    Q_EMIT languageChanged();
}

std::string L10n::currentEffectiveLanguage() const {
    // An empty function counts as no preference, which leads to English under the "system" choice.
    const std::vector<std::string> preferred = preferredLanguages ? preferredLanguages() : std::vector<std::string>{};
    return effectiveLanguage(language(), preferred);
}

std::string L10n::operator[](std::string_view key) const { return text(key, currentEffectiveLanguage()); }

const std::vector<std::string_view>& L10n::languageCodes() {
    static const auto* codes = [] {
        auto* list = new std::vector<std::string_view>();
        for (const LanguageList& language : languageLists()) list->push_back(language.code);
        return list;
    }();
    return *codes;
}

const std::unordered_map<std::string_view, L10n::Table>& L10n::strings() {
    // Built under the one-time initialisation of a local static and never changed afterwards.
    static const auto* strings = [] {
        auto* all = new std::unordered_map<std::string_view, Table>();
        // Asks for every language and so builds each table that no lookup has needed yet. The map
        // gets copies, but their views still point to the texts kept by the lazy tables.
        for (const LanguageList& list : languageLists()) all->emplace(list.code, *tableFor(list.code));
        return all;
    }();
    return *strings;
}

std::string L10n::text(std::string_view key, std::string_view language) {
    if (const Table* table = tableFor(language)) {
        if (const auto found = table->find(key); found != table->end()) return std::string(found->second);
    }
    if (const Table* table = tableFor(english)) {
        if (const auto found = table->find(key); found != table->end()) return std::string(found->second);
    }
    return std::string(key);
}

// An explicit choice is passed through unchecked; an unknown code is caught later, when text()
// finds no table for it. Under "system" only the first preferred identifier counts.
std::string L10n::effectiveLanguage(std::string_view language, const std::vector<std::string>& preferredLanguages) {
    if (language != systemChoice) return std::string(language);
    return systemLanguage(preferredLanguages.empty() ? std::string_view(english) : std::string_view(preferredLanguages.front()));
}

std::string L10n::systemLanguage(std::string_view identifier) {
    // Must be tested before the plain "zh" below, which is also a prefix of these. "zh-TW" gives
    // "zh-Hant", while "zh-CN" falls through to "zh".
    for (std::string_view traditional : {"zh-Hant", "zh-TW", "zh-HK", "zh-MO"}) {
        if (identifier.starts_with(traditional)) return "zh-Hant";
    }
    for (std::string_view code : {"zh", "de", "ja", "tr", "ko", "es", "fr"}) {
        if (identifier.starts_with(code)) return std::string(code);
    }
    return std::string(english);
}

std::string L10n::format(std::string_view format, const std::vector<std::string>& arguments) {
    return PanelFormat::format(format, arguments);
}

std::string L10n::languageIdentifier(std::string_view posixLocale) {
    std::string_view name = posixLocale;
    // Cuts at whichever of the dot and the at sign comes first. "zh_TW.UTF-8" becomes "zh_TW" here
    // and "zh-TW" after the loop; ".UTF-8" becomes empty.
    if (const std::size_t end = name.find_first_of(".@"); end != std::string_view::npos) name = name.substr(0, end);
    std::string identifier(name);
    for (char& c : identifier) {
        if (c == '_') c = '-';
    }
    return identifier;
}

std::vector<std::string> L10n::preferredLanguagesFromEnvironment(const EnvironmentLookup& variable) {
    std::vector<std::string> languages;
    if (const auto list = variable("LANGUAGE")) {
        std::string_view rest = *list;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            // Without a colon, substr up to npos takes all that is left. "de_AT::fr" gives "de-AT"
            // and "fr", as the empty piece in the middle is dropped.
            const std::string identifier = languageIdentifier(rest.substr(0, colon));
            if (!identifier.empty()) languages.push_back(identifier);
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
        // A LANGUAGE that is empty or holds only colons counts as not set.
        if (!languages.empty()) return languages;
    }
    for (std::string_view name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const auto value = variable(name);
        if (!value || value->empty()) continue;
        const std::string identifier = languageIdentifier(*value);
        if (!identifier.empty()) languages.push_back(identifier);
        // The first variable with a value decides alone: LC_ALL "C" with LANG "de_DE" gives just
        // "C", which ends as English.
        break;
    }
    return languages;
}

std::vector<std::string> L10n::systemPreferredLanguages() {
    return preferredLanguagesFromEnvironment([](std::string_view name) -> std::optional<std::string> {
        // getenv needs a terminated string, which a string_view does not promise, hence the copy.
        const char* value = std::getenv(std::string(name).c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    });
}

} // namespace torvel
