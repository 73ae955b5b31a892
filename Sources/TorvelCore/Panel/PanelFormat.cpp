/*
 * Expands a wording format in one left-to-right pass, copying ordinary text and replacing
 * placeholders with the given arguments. Argument text goes straight to the output and is not
 * scanned again, so a "%@" inside an argument stays as written.
 */
#include "TorvelCore/Panel/PanelFormat.h"

namespace torvel::PanelFormat {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string format(std::string_view format, const std::vector<std::string>& arguments) {
    std::string out;
    out.reserve(format.size());
    std::size_t nextArgument = 0;
    const auto argument = [&](std::size_t index) -> std::string_view {
        return index < arguments.size() ? std::string_view(arguments[index]) : std::string_view();
    };
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        // A "%" that ends the format has no character after it to inspect, so it is copied.
        if (c != '%' || i + 1 >= format.size()) {
            out += c;
            ++i;
            continue;
        }
        const char next = format[i + 1];
        if (next == '%') {
            out += '%';
            i += 2;
            continue;
        }
        if (next == '@') {
            out += argument(nextArgument++);
            i += 2;
            continue;
        }
        if (isDigit(next)) {
            // Three digits at most, so a long run of digits cannot overflow the position.
            std::size_t j = i + 1;
            std::size_t position = 0;
            while (j < format.size() && j < i + 4 && isDigit(format[j])) position = position * 10 + (format[j++] - '0');
            // "%2$@" gives position 2 and so index 1; "%0$@" fails the test and stays literal.
            if (position > 0 && j + 1 < format.size() && format[j] == '$' && format[j + 1] == '@') {
                // The running index does not move: "%2$@ %@" with "a" and "b" gives "b a".
                out += argument(position - 1);
                i = j + 2;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace torvel::PanelFormat
