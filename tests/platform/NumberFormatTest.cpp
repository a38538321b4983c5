/*
 * Checks FormatNumber against a table of values, patterns and expected texts.
 */
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

namespace {

// Halves go away from zero as the value's decimal digits read, not as its binary neighbour does.
TEST(NumberFormat, Patterns)
{
    // The double nearest 2.55 lies just below it, yet 2.6 is expected. With # alone a zero gives
    // an empty text, while a 0 in the pattern keeps its digit; -0.004 rounds to zero and loses its
    // sign.
    const struct {
        double value;
        const char* pattern;
        const char* text;
    } cases[] = {
        {2.55, "#,##0.0", "2.6"},          {85.55, "#,##0.0", "85.6"},       {101.255, "#,##0.00", "101.26"},
        {-2.5, "#,##0", "-3"},             {999.95, "#,##0.0", "1,000.0"},   {1234567.5, "#,##0", "1,234,568"},
        {98765432100.0, "#,##0", "98,765,432,100"}, {0, "#,###", ""},      {0.5, "#,###", "1"},
        {0, "#,##0.00", "0.00"},           {-0.004, "#,##0.00", "0.00"},     {0.9558, "##0.0000", "0.9558"},
        {1234.5, "##0.0000", "1234.5000"}, {1e-20, "#,##0.00", "0.00"},      {950, "#,##0.00", "950.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.value, QLatin1String(c.pattern)), QLatin1String(c.text)) << c.value << " " << c.pattern;
}

} // namespace
