#pragma once

#include "TorvelCore/Text/Text.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace torvel {

// One place in an agent's own files where a card's model may be read, and what its answer is worth.
// A session file is the session's own (found by its id, or named by its hooks), so its model stands
// for the session and may replace the card's at a turn's end. A folder guess reads the newest session
// of the card's working folder, which may be another session's: it only fills a card that has no model.
struct ModelSource {
    enum class Kind { sessionFile, folderGuess };

    // What one read found: a model, and whether it settles the search. A session file that is found
    // settles it even while it names no model yet, so no guess then speaks for the session.
    struct Read {
        std::optional<std::string> model;
        bool settles = false;
    };

    Kind kind = Kind::folderGuess;
    std::function<Read()> read;

    // A source that settles the search when it names a model.
    static ModelSource sessionFile(std::function<std::optional<std::string>()> model) {
        return {Kind::sessionFile, [model = std::move(model)] { return settling(model()); }};
    }
    // A session file that may not be there: found, it settles the search though it names no model
    // yet, so the folder's newest, which may be another session's, is not asked then.
    static ModelSource sessionFileWhereThere(std::function<std::optional<std::optional<std::string>>()> read) {
        return {Kind::sessionFile, [read = std::move(read)]() -> Read {
                    std::optional<std::optional<std::string>> own = read();
                    if (!own) return {};
                    return {std::move(*own), true};
                }};
    }
    static ModelSource folderGuess(std::function<std::optional<std::string>()> model) {
        return {Kind::folderGuess, [model = std::move(model)] { return settling(model()); }};
    }

private:
    static Read settling(std::optional<std::string> model) {
        // A blank name is no model.
        const bool found = model && !Text::isBlank(*model);
        return {std::move(model), found};
    }
};

} // namespace torvel
