#pragma once

#include <QFont>
#include <QString>

#include <string_view>

// Measures the closed island's pill texts in the pill's own font, so the island can make room
// for a needs-you text before it draws it.
namespace torvel::PillMetrics {

inline constexpr double textFontSize = 9.5;
inline constexpr double budgetWidth = 190;
inline constexpr double budgetHeight = 24;
inline constexpr double reservationPadding = 10;
// The longest pill text in English: capped count, plural phrase, separator, capped elapsed label.
inline constexpr std::string_view worstCaseText = "9+ NEED YOU \u00B7 99h+";

// The system's bold interface font at `textFontSize`; made once, on first use.
const QFont& tokenCTFont();

// Typographic width of the text set in one line in `tokenCTFont()`.
double textWidth(const QString& text);

// The room the island adds for a text: its width plus `reservationPadding`.
double reservation(const QString& text);

} // namespace torvel::PillMetrics
