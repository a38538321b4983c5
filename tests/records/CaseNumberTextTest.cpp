/*
 * Checks how CaseNumberText joins F_NUMBER1, F_NUMBER2 and F_NUMBER3 of a case record into one
 * printed number. The record is filled in memory with COLDATA, without a database; the second
 * argument is the kind of case, and the parts come back separated by a full-width dash.
 */
#include "foundation/MduValmora.h"
#include "Printers.h"
#include "records/ClsTKouji.h"
#include "records/ClsTToriJirei.h"
#include "records/MduValmoraCase.h"

#include <gtest/gtest.h>

#include <limits>

TEST(CaseNumberText, JoinsTheNumbersOfEachCaseKind)
{
    ClsTKouji kouji;
    kouji.COLDATA("F_NUMBER1", "A");
    kouji.COLDATA("F_NUMBER2", 5);
    kouji.COLDATA("F_NUMBER3", 12);
    ClsTToriJirei jirei;
    jirei.COLDATA("F_NUMBER1", "A");
    jirei.COLDATA("F_NUMBER2", 0);
    jirei.COLDATA("F_NUMBER3", 12);

    EXPECT_EQ(MduValmora::CaseNumberText(kouji, 1), "A－5－12");
    EXPECT_EQ(MduValmora::CaseNumberText(kouji, 2), "A－5－12");
    EXPECT_EQ(MduValmora::CaseNumberText(jirei, 3), "A－12");
    EXPECT_EQ(MduValmora::CaseNumberText(jirei, 4), "A－12");
    // Kind 5 gives an empty text, although the record has its numbers.
    EXPECT_EQ(MduValmora::CaseNumberText(jirei, 5), "");
}

// A number part that holds no whole number prints as "？", never as stored; Null is a part left out.
TEST(CaseNumberText, APartThatHoldsNoWholeNumberPrintsAsAQuestionMark)
{
    // Only the middle part varies. 3e9 is whole but above 2147483647, so it prints as a question
    // mark; Null prints as 0.
    const struct {
        const char* what;
        Variant stored;
        const char* printed;
    } cases[] = {{"a text", Variant("abc"), "A－？－12"},
                 {"an infinity", Variant(std::numeric_limits<double>::infinity()), "A－？－12"},
                 {"a fraction", Variant(1.5), "A－？－12"},
                 {"past 32 bits", Variant(3e9), "A－？－12"},
                 {"Null", Variant::null(), "A－0－12"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClsTKouji kouji;
        kouji.COLDATA("F_NUMBER1", "A");
        kouji.COLDATA("F_NUMBER2", c.stored);
        kouji.COLDATA("F_NUMBER3", 12);
        EXPECT_EQ(MduValmora::CaseNumberText(kouji, 1), QString::fromUtf8(c.printed));
    }
}
