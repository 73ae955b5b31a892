#pragma once

#include <QObject>

#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace torvel {

// The app's localiser: nine language tables compiled into the program, the user's language choice
// or the system's, and a fallback to English and then to the key itself.
//
// The instance and its `language` belong to the main thread; lookups are safe from any thread
// (the tables are built once and only read afterwards).
class L10n : public QObject {
    Q_OBJECT

public:
    struct Entry {
        std::string_view key;
        std::string_view text;
    };
    using Table = std::unordered_map<std::string_view, std::string_view>;
    // The system's preferred language identifiers, most preferred first ("de-AT", "zh-Hant").
    using PreferredLanguages = std::function<std::vector<std::string>()>;
    using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

    static constexpr std::string_view systemChoice = "system";
    static constexpr std::string_view languageDefaultsKey = "appLanguage";
    static constexpr std::string_view english = "en";

    // Created on first use; follows the stored choice and the process environment.
    static L10n& shared();

    // Reads the stored choice from `SettingsStore::defaults()` ("system" when there is none).
    explicit L10n(PreferredLanguages preferredLanguages = systemPreferredLanguages, QObject* parent = nullptr);

    // "system" or a language code.
    std::string language() const;
    // Stores the choice under "appLanguage" and announces the change.
    void setLanguage(const std::string& language);

    // The text of a key in the effective language, else in English, else the key.
    std::string operator[](std::string_view key) const;
    std::string currentEffectiveLanguage() const;

    // The language codes, in the order the tables are built.
    static const std::vector<std::string_view>& languageCodes();
    // Code to table, built on first use.
    static const std::unordered_map<std::string_view, Table>& strings();
    // The text of a key in the given language's table, else in English, else the key.
    static std::string text(std::string_view key, std::string_view language);

    static std::string effectiveLanguage(std::string_view language, const std::vector<std::string>& preferredLanguages);
    // One of the nine codes for a system language identifier.
    static std::string systemLanguage(std::string_view identifier);

    // The core's wording format (PanelFormat): "%@" (the next argument), "%1$@"... (that argument), "%%".
    // A missing argument reads as empty text; any other "%" sequence stays as written.
    static std::string format(std::string_view format, const std::vector<std::string>& arguments);

    // LANGUAGE (a colon-separated list), else the first set of LC_ALL, LC_MESSAGES and LANG.
    static std::vector<std::string> preferredLanguagesFromEnvironment(const EnvironmentLookup& variable);
    static std::vector<std::string> systemPreferredLanguages();
    // "de_AT.UTF-8" or "sr_RS@latin" as an identifier: "de-AT", "sr-RS".
    static std::string languageIdentifier(std::string_view posixLocale);

    // The compiled (key, text) lists, one per language. German lays its pairs over English.
    static std::span<const Entry> englishEntries();
    static std::span<const Entry> chineseSimplifiedEntries();
    static std::span<const Entry> chineseTraditionalEntries();
    static std::span<const Entry> germanEntries();
    static std::span<const Entry> japaneseEntries();
    static std::span<const Entry> koreanEntries();
    static std::span<const Entry> turkishEntries();
    static std::span<const Entry> spanishEntries();
    static std::span<const Entry> frenchEntries();

Q_SIGNALS:
    // The language choice changed: every text should be read again.
    void languageChanged();

private:
    PreferredLanguages preferredLanguages;
    mutable std::mutex lock;
    std::string currentLanguage;
};

} // namespace torvel
