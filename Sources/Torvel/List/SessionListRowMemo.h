#pragma once

#include "TorvelCore/List/CollapsedStripFace.h"
#include "TorvelCore/List/SessionListSection.h"

#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace torvel {

// The words the rows of one list model last showed, kept while what they were made from stands:
// a card's while its revision and seal stand, a header's while its section, fold and menu stand.
// A rebuild mostly follows one card's change, and making every row's text again cost more than
// the rest of the rebuild. Everything kept is in one language; another forgets it all.
class SessionListRowMemo {
public:
    struct CardWords {
        QString title;
        QString detail;
    };
    struct HeaderWords {
        QString title;
        QString detail;
        std::vector<CollapsedStripFace::Dot> dots;
        QVariantMap face;
    };
    // What a header's words are made from besides its section and the language: its menu reads
    // its cards, which stand while their revisions do.
    struct HeaderInputs {
        bool strip = false;
        bool collapsed = false;
        bool canMoveUp = false;
        bool canMoveDown = false;
        std::vector<std::uint64_t> cardRevisions;

        bool operator==(const HeaderInputs&) const = default;
    };

    // Starts a pass over the model's rows in `language`.
    void begin(const std::string& language) {
        if (language != languageValue) forget();
        languageValue = language;
        ++pass;
    }
    // The card's words as `make` gave them at this revision and seal.
    template <typename Make>
    const CardWords& card(const std::string& id, std::uint64_t revision, bool sealed, Make&& make) {
        const CardInputs inputs{revision, sealed};
        auto [held, made] = cards.try_emplace(id);
        if (made || held->second.inputs != inputs) held->second = {inputs, make(), pass};
        held->second.pass = pass;
        return held->second.words;
    }
    // The header's (or strip's) words as `make` gave them for this section and inputs.
    template <typename Make>
    const HeaderWords& header(const std::string& rowKey, const SessionListView::Section& section,
                              const HeaderInputs& inputs, Make&& make) {
        auto [held, made] = headers.try_emplace(rowKey);
        if (made || held->second.inputs != inputs || held->second.section != section) {
            held->second = {section, inputs, make(), pass};
        }
        held->second.pass = pass;
        return held->second.words;
    }
    // Ends the pass: only the rows it asked for stay remembered, so the memo never outgrows the list.
    void end() {
        std::erase_if(cards, [this](const auto& held) { return held.second.pass != pass; });
        std::erase_if(headers, [this](const auto& held) { return held.second.pass != pass; });
    }
    void forget() {
        cards.clear();
        headers.clear();
        languageValue.clear();
    }

private:
    struct CardInputs {
        std::uint64_t revision = 0;
        bool sealed = false;

        bool operator==(const CardInputs&) const = default;
    };
    // Each entry notes the last pass that asked for it.
    struct CardEntry {
        CardInputs inputs;
        CardWords words;
        std::uint64_t pass = 0;
    };
    struct HeaderEntry {
        SessionListView::Section section;
        HeaderInputs inputs;
        HeaderWords words;
        std::uint64_t pass = 0;
    };

    std::string languageValue;
    std::uint64_t pass = 0;
    std::unordered_map<std::string, CardEntry> cards;
    std::unordered_map<std::string, HeaderEntry> headers;
};

} // namespace torvel
