#pragma once

namespace torvel {

// The quoting of the TOML lines we read, a character at a time: a double or single quote opens a
// part the same quote closes; in a double-quoted part a backslash takes the next character with it.
class TOMLQuoteWalk {
public:
    // Whether `c` lies outside every quoted part (an opening quote is inside).
    bool outside(char c) {
        if (quote == 0) {
            if (c == '"' || c == '\'') {
                quote = c;
                return false;
            }
            return true;
        }
        if (escaped) {
            escaped = false;
        } else if (quote == '"' && c == '\\') {
            escaped = true;
        } else if (c == quote) {
            quote = 0;
        }
        return false;
    }
    bool open() const { return quote != 0; }

private:
    char quote = 0;
    bool escaped = false;
};

} // namespace torvel
