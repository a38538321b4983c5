// Every shipped layout against the choice tables: field counts, names and unique paths.
#include "import/UniFmtLayouts.h"
#include "platform/Cp932.h"

#include "ChosenLayouts.h"

#include <gtest/gtest.h>

#include <QSet>

using UniFmtLayouts::Form;

namespace {

// Layouts that give a case file's record the paths of another case; no file name chooses them.
struct CaseVariant {
    // Looked up in the 2011 form only, and compared whole by isVariant, so a misspelt name fails
    // both the choice test and the comparison with the base.
    const char16_t* name;
    const char16_t* base;
    const char16_t* casePath; // the path head of fields 9 on, in the base and in the variant
    const char16_t* variantPath;
};

// A shipped 2011 layout that no file name chooses needs a row here, or the first test reports it
// as unchosen. A row also puts the layout through the field-by-field comparison in the last test.
constexpr CaseVariant kVariants[] = {
    {u"SetLayoutTakuti2BKouji", u"SetLayoutTakuti2AKouji", u"[比準価格算定][事例ａ]", u"[比準価格算定][事例ｂ]"},
    {u"SetLayoutTakuti2CKouji", u"SetLayoutTakuti2AKouji", u"[比準価格算定][事例ａ]", u"[比準価格算定][事例ｃ]"},
    {u"SetLayoutTakuti2DKouji", u"SetLayoutTakuti2AKouji", u"[比準価格算定][事例ａ]", u"[比準価格算定][事例ｄ]"},
    {u"SetLayoutTakuti2EKouji", u"SetLayoutTakuti2AKouji", u"[比準価格算定][事例ａ]", u"[比準価格算定][事例ｅ]"},
    {u"SetLayoutMikomi3BKouji", u"SetLayoutMikomi3AKouji", u"[取引事例比較法][事例ａ]", u"[取引事例比較法][事例ｂ]"},
    {u"SetLayoutMikomi3CKouji", u"SetLayoutMikomi3AKouji", u"[取引事例比較法][事例ａ]", u"[取引事例比較法][事例ｃ]"},
    {u"SetLayoutRinchi3BKouji", u"SetLayoutRinchi3AKouji", u"[取引事例比較法][事例ａ]", u"[取引事例比較法][事例ｂ]"},
    {u"SetLayoutRinchi3CKouji", u"SetLayoutRinchi3AKouji", u"[取引事例比較法][事例ａ]", u"[取引事例比較法][事例ｃ]"},
};

// True only for the variants themselves; the base layouts in the table are chosen by file names
// like the rest.
bool isVariant(const QString& name)
{
    for (const CaseVariant& v : kVariants)
        if (name == QStringView(v.name))
            return true;
    return false;
}

} // namespace

// Checks both directions: from the shipped names to the choice tables, then from each filled table
// cell back to a layout. A cell may be empty, which the second direction lets pass.
TEST(UniFmtLayouts, EveryShippedLayoutIsChosenByAFileNameAndKind)
{
    for (const Form form : {Form::F2011, Form::F2006}) {
        for (const QString& name : UniFmtLayouts::LayoutNames(form)) {
            bool chosen = false;
            for (const auto& row : UniFmtLayouts::Dispatch(form))
                chosen = chosen || row.Layout[0] == name || row.Layout[1] == name;
            // Works as an exclusive or: an ordinary layout must be chosen and a variant must not
            // be. SetLayoutTakuti2BKouji gives chosen false against variant true and passes; if a
            // table row began to choose it, both would be true and this would fail. For the 2006
            // form the right side is false throughout, so each layout there must be chosen.
            EXPECT_NE(chosen, form == Form::F2011 && isVariant(name)) << name.toStdString();
        }
    }
    // Every cell of both choice tables names a shipped layout.
    for (const Form form : {Form::F2011, Form::F2006})
        for (const auto& row : UniFmtLayouts::Dispatch(form))
            for (int k = 0; k < 2; ++k)
                EXPECT_TRUE(row.Layout[k].isEmpty() || UniFmtLayouts::Layout(form, row.Layout[k]))
                    << row.Layout[k].toStdString();
    // The layouts the import wizards read.
    EXPECT_TRUE(UniFmtLayouts::Layout(Form::F2011, QStringLiteral("SetLayoutJirei10")));
    EXPECT_TRUE(UniFmtLayouts::Layout(Form::F2006, QStringLiteral("SetLayoutJirei10Kouji")));
    EXPECT_TRUE(UniFmtLayouts::Layout(Form::F2006, QStringLiteral("SetLayoutJirei31Kouji")));
}

TEST(UniFmtLayouts, CountsNamesAndPathsHold)
{
    const QList<ChosenLayout> layouts = chosenLayouts();
    // Asserted before the loop, which would pass without checking anything if the list came back
    // empty.
    ASSERT_EQ(layouts.size(), 101 + 101);
    for (const ChosenLayout& r : layouts) {
        SCOPED_TRACE(r.layout.toStdString());
        // Layout gives a pointer that the next line dereferences, so a failed lookup has to end
        // the test here.
        ASSERT_TRUE(UniFmtLayouts::Layout(r.form, r.layout));
        const QList<UniFmtField>& fields = *UniFmtLayouts::Layout(r.form, r.layout);
        EXPECT_EQ(fields.size(), r.count);
        QSet<QString> paths;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const UniFmtField& f = fields[i];
            // Names follow position, counted from 1 and padded to at least two digits: index 0 is
            // COLDATA01, index 99 is COLDATA100.
            EXPECT_EQ(f.FieldName, QStringLiteral("COLDATA%1").arg(i + 1, 2, 10, QLatin1Char('0')));
            EXPECT_TRUE(f.LongName.startsWith(QLatin1Char('['))) << f.FieldName.toStdString();
            // Compared in full width, so two paths that differ only in half- and full-width
            // characters count as duplicates.
            EXPECT_FALSE(paths.contains(Cp932::toFullWidth(f.LongName)))
                << "duplicate path " << f.LongName.toStdString();
            paths.insert(Cp932::toFullWidth(f.LongName));
            const bool known = f.isText() || f.FieldType == u"Integer" || f.FieldType == u"Long"
                               || f.FieldType == u"Currency";
            EXPECT_TRUE(known) << f.FieldType.toStdString();
            EXPECT_EQ(f.ColCaption.isEmpty(), false) << f.FieldName.toStdString();
            // Text fields carry a length and no range; number fields carry a range and no length
            // or zero padding.
            if (f.isText()) {
                EXPECT_GE(f.Length, 1) << f.FieldName.toStdString();
                EXPECT_EQ(f.SignKind, 2) << f.FieldName.toStdString();
                EXPECT_TRUE(f.MaxValue.isEmpty() && f.MinValue.isEmpty()) << f.FieldName.toStdString();
            } else {
                // No number field has sign kind 2, so none writes its zero as an empty item.
                EXPECT_EQ(f.Length, 0) << f.FieldName.toStdString();
                EXPECT_EQ(f.ZeroPad, 0) << f.FieldName.toStdString();
                // The sign kind must agree with the range: 1 when the minimum starts with a minus,
                // otherwise 0.
                EXPECT_EQ(f.SignKind, f.MinValue.startsWith(QLatin1Char('-')) ? 1 : 0) << f.FieldName.toStdString();
            }
        }
    }
}

TEST(UniFmtLayouts, PerCaseVariantsDifferFromCaseAOnlyInTheCaseOfTheirPaths)
{
    for (const CaseVariant& v : kVariants) {
        SCOPED_TRACE(QString::fromUtf16(v.name).toStdString());
        const QList<UniFmtField>* variant = UniFmtLayouts::Layout(Form::F2011, QString::fromUtf16(v.name));
        const QList<UniFmtField>* base = UniFmtLayouts::Layout(Form::F2011, QString::fromUtf16(v.base));
        ASSERT_TRUE(variant && base);
        // Equal sizes let the loop index both lists by the base's count.
        ASSERT_EQ(variant->size(), base->size());
        const QString from = QString::fromUtf16(v.casePath);
        const QString to = QString::fromUtf16(v.variantPath);
        for (qsizetype i = 0; i < base->size(); ++i) {
            // A copy, so that changing its path leaves the shared base layout as it is.
            UniFmtField expected = (*base)[i];
            // Index 8 is field 9. The eight fields before it must have the same path in the
            // variant as in the base.
            if (i >= 8) {
                // The replacement below cuts off as many characters as the head has without
                // looking at them, so the head is checked first.
                ASSERT_TRUE(expected.LongName.startsWith(from)) << expected.LongName.toStdString();
                expected.LongName.replace(0, from.size(), to);
            }
            const UniFmtField& f = (*variant)[i];
            // Members are compared one at a time; one without a line here could differ unnoticed.
            EXPECT_EQ(f.LongName, expected.LongName);
            EXPECT_EQ(f.FieldName, expected.FieldName);
            EXPECT_EQ(f.ColName, expected.ColName);
            EXPECT_EQ(f.ColCaption, expected.ColCaption);
            EXPECT_EQ(f.FieldType, expected.FieldType);
            EXPECT_EQ(f.Length, expected.Length);
            EXPECT_EQ(f.SignKind, expected.SignKind);
            EXPECT_EQ(f.MaxValue, expected.MaxValue);
            EXPECT_EQ(f.MinValue, expected.MinValue);
            EXPECT_EQ(f.SmallNum, expected.SmallNum);
            EXPECT_EQ(f.NaviNo, expected.NaviNo);
            EXPECT_EQ(f.ZeroPad, expected.ZeroPad);
        }
    }
}
