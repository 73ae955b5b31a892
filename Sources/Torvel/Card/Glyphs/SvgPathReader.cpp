/*
 * Walks path data once from left to right and builds a QPainterPath from it. Cursor holds the read
 * position and cuts out numbers; parse keeps the current command, the pen position and the start
 * of the subpath, and repeats the command while more numbers follow. Malformed input raises no
 * error: a number that can't be read counts as 0.
 */
#include "Torvel/Card/Glyphs/SvgPathReader.h"

#include <cctype>
#include <charconv>
#include <string>

namespace torvel::SvgPathReader {

namespace {

bool isSeparator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r'; }
// The cast matters because isalpha is undefined for negative char values, which bytes outside
// ASCII can have.
bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

class Cursor {
public:
    explicit Cursor(std::string_view data) : data(data) {}

    bool atEnd() const { return index >= data.size(); }
    // Does no bounds check, so atEnd must be tested first.
    char peek() const { return data[index]; }
    std::size_t position() const { return index; }
    void advance() { ++index; }

    void skipSeparators() {
        while (!atEnd() && isSeparator(peek())) ++index;
    }

    // An optional "-", digits, then at most one "." with its digits; no "+" and no exponent.
    double number() {
        skipSeparators();
        const std::size_t start = index;
        if (!atEnd() && peek() == '-') ++index;
        while (!atEnd() && isDigit(peek())) ++index;
        if (!atEnd() && peek() == '.') {
            ++index;
            while (!atEnd() && isDigit(peek())) ++index;
        }
        std::string text(data.substr(start, index - start));
        // Fills in the digit missing on either side of a point: "-.5" becomes "-0.5" and "5."
        // becomes "5.0".
        if (text.starts_with("-.")) text.insert(1, "0");
        else if (text.starts_with('.')) text.insert(0, "0");
        if (text.ends_with('.')) text.push_back('0');
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        (void)end;
        return error == std::errc() ? value : 0;
    }

private:
    std::string_view data;
    std::size_t index = 0;
};

} // namespace

QPainterPath parse(std::string_view data) {
    QPainterPath path;
    Cursor cursor(data);
    QPointF current(0, 0);
    QPointF subpathStart(0, 0);
    // Data that begins with numbers is read as a relative move from the origin.
    char command = 'm';
    cursor.skipSeparators();
    while (!cursor.atEnd()) {
        const std::size_t before = cursor.position();
        if (isLetter(cursor.peek())) {
            command = cursor.peek();
            cursor.advance();
        }
        switch (command) {
        case 'm':
        case 'M': {
            const double x = cursor.number();
            const double y = cursor.number();
            current = command == 'm' ? current + QPointF(x, y) : QPointF(x, y);
            path.moveTo(current);
            subpathStart = current;
            // Further pairs after a move are lines: "M1 2 3 4" moves to (1, 2) and draws to (3,
            // 4).
            command = command == 'm' ? 'l' : 'L';
            break;
        }
        case 'l':
        case 'L': {
            const double x = cursor.number();
            const double y = cursor.number();
            current = command == 'l' ? current + QPointF(x, y) : QPointF(x, y);
            path.lineTo(current);
            break;
        }
        case 'h':
        case 'H': {
            const double x = cursor.number();
            current.setX(command == 'h' ? current.x() + x : x);
            path.lineTo(current);
            break;
        }
        case 'v':
        case 'V': {
            const double y = cursor.number();
            current.setY(command == 'v' ? current.y() + y : y);
            path.lineTo(current);
            break;
        }
        case 'c':
        case 'C': {
            double n[6];
            for (double& value : n) value = cursor.number();
            // Relative control points and the end point are all offsets from where the curve
            // starts, not from one another, so current changes only after the curve is added.
            const QPointF origin = command == 'c' ? current : QPointF(0, 0);
            const QPointF end = origin + QPointF(n[4], n[5]);
            path.cubicTo(origin + QPointF(n[0], n[1]), origin + QPointF(n[2], n[3]), end);
            current = end;
            break;
        }
        case 'q':
        case 'Q': {
            double n[4];
            for (double& value : n) value = cursor.number();
            const QPointF origin = command == 'q' ? current : QPointF(0, 0);
            const QPointF end = origin + QPointF(n[2], n[3]);
            path.quadTo(origin + QPointF(n[0], n[1]), end);
            current = end;
            break;
        }
        case 'z':
        case 'Z':
            path.closeSubpath();
            // A relative command after a close counts from the subpath's start, not from the last
            // point drawn.
            current = subpathStart;
            break;
        // An unknown letter stays the current command, so its numbers are stepped over one
        // character at a time until the next letter.
        default:
            break;
        }
        // Without this, trailing spaces would keep the loop going and repeat the last command with
        // zeros.
        cursor.skipSeparators();
        // A command that reads nothing (a close, an unknown letter, a "+") must not hold the cursor.
        if (cursor.position() == before && !cursor.atEnd()) cursor.advance();
    }
    return path;
}

} // namespace torvel::SvgPathReader
