/*
 * Checks how pill texts are measured: the font is bold, has the configured size and is one shared
 * object, and a reservation is the measured width plus 10. It also ties the longest text to the
 * width budget, so a longer text or larger font fails here.
 */
#include "Torvel/Panel/Height/PillMetrics.h"

#include <gtest/gtest.h>

#include <QFontInfo>

using namespace torvel;

TEST(PillMetrics, measuresInTheBoldPillFont) {
    const QFont& font = PillMetrics::tokenCTFont();
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(font.pointSizeF(), PillMetrics::textFontSize);
    EXPECT_FALSE(QFontInfo(font).family().isEmpty());
    EXPECT_EQ(&PillMetrics::tokenCTFont(), &font);  // made once
}

TEST(PillMetrics, reservationIsTheTextWidthPlusPadding) {
    EXPECT_EQ(PillMetrics::textWidth(QString()), 0);
    // Empty text still reserves the padding: 0 + 10 = 10.
    EXPECT_EQ(PillMetrics::reservation(QString()), 10);

    // The size is passed along so that fromUtf8 doesn't search for a terminating null.
    const QString worst = QString::fromUtf8(PillMetrics::worstCaseText.data(),
                                            static_cast<qsizetype>(PillMetrics::worstCaseText.size()));
    const QString shorter = QStringLiteral("1 NEEDS YOU");
    EXPECT_GT(PillMetrics::textWidth(shorter), 0);
    EXPECT_GT(PillMetrics::textWidth(worst), PillMetrics::textWidth(shorter));
    EXPECT_DOUBLE_EQ(PillMetrics::reservation(worst), PillMetrics::textWidth(worst) + 10);
    // The longest English pill text fits the pill's width budget.
    EXPECT_LT(PillMetrics::reservation(worst), PillMetrics::budgetWidth)
        << QFontInfo(PillMetrics::tokenCTFont()).family().toStdString();
}
