#include "foundation/MduValmora.h"
#include "Printers.h"
#include "records/ClsTKouji.h"
#include "records/ClsTToriJirei.h"
#include "records/MduValmoraCase.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(MduValmora::CaseNumberText(jirei, 5), "");
}
