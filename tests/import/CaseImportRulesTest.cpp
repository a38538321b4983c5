#include "import/CaseImportRules.h"

#include <gtest/gtest.h>

namespace {

// Files write codes zero-padded; the tables list them as numbers. A code of digits loses its
// leading zeros (one digit stays); anything else is looked up as it stands, "*" answering for a
// code the table lacks.
TEST(CaseImportRules, ACodeIsLookedUpWithoutItsLeadingZeros)
{
    const struct {
        const char* table;
        QString code;
        QString text;
    } cases[] = {
        {"paving", "2", "コンクリート舗装"},
        {"paving", "02", "コンクリート舗装"},
        {"paving", "0002", "コンクリート舗装"},
        {"paving", "0", "未舗装"},
        {"paving", "00", "未舗装"},
        {"paving", "000", "未舗装"},
        {"paving", "020", ""},
        {"continuity", "05", "階段"},
        {"continuity", "010", ""},
        {"continuity", "1a", ""},
        {"continuity", "０１", ""},
        {"continuity", " 1", ""},
        {"continuity", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CaseImportRules::CodeText(QString::fromLatin1(c.table), c.code), c.text) << c.table << " " << c.code.toStdString();
}

} // namespace
