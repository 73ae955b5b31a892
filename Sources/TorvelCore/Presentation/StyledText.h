#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace torvel {

// Text with inline styling, as the views draw a chat message: a list of runs, each with its own
// attributes. Neighbouring runs of the same style are merged and empty runs dropped, so two
// styled texts with the same characters and styles compare equal however they were built.
class StyledText {
public:
    struct Run {
        std::string text;
        bool bold = false;
        bool italic = false;
        bool code = false;
        std::optional<std::string> link;

        bool hasSameStyle(const Run& other) const {
            return bold == other.bold && italic == other.italic && code == other.code && link == other.link;
        }

        bool operator==(const Run&) const = default;
    };

    StyledText() = default;

    void append(Run run) {
        if (run.text.empty()) return;
        if (!runs_.empty() && runs_.back().hasSameStyle(run)) {
            runs_.back().text += run.text;
            return;
        }
        runs_.push_back(std::move(run));
    }

    void append(const StyledText& other) {
        for (const Run& run : other.runs_) append(run);
    }

    const std::vector<Run>& runs() const { return runs_; }

    bool isEmpty() const { return runs_.empty(); }

    std::string plainText() const {
        std::string text;
        for (const Run& run : runs_) text += run.text;
        return text;
    }

    bool operator==(const StyledText&) const = default;

private:
    std::vector<Run> runs_;
};

} // namespace torvel
