#include "widgets/FileNameFilter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each filter as "text [suffix]: the names it lets through", from a fixed set of names.
QStringList described(const QList<FileNameFilter>& filters)
{
    const QStringList names{u"a.txt"_s, u"B.TXT"_s, u"c.csv"_s, u"d.pdf"_s, u"noext"_s, u"土地.xlsx"_s};
    QStringList lines;
    for (const FileNameFilter& filter : filters) {
        QStringList through;
        for (const QString& name : names) {
            if (filter.matches(name))
                through << name;
        }
        lines << filter.text() + u" ["_s + filter.suffix() + u"]: "_s + through.join(u',');
    }
    return lines;
}

} // namespace

// Both forms of a dialog's filters and patterns as typed: the text of each, the extension a save
// adds (the first pattern's, when it is a plain one), the names let through in either case.
TEST(FileNameFilter, ReadsBothFormsAndLetsThroughTheNamesItsPatternsMatch)
{
    const struct {
        QString filters;
        QStringList expected;
    } lists[] = {
        {u"テキスト (*.txt);;CSV (*.CSV *.pdf);;すべて (*.*)"_s,
         {u"テキスト (*.txt) [txt]: a.txt,B.TXT"_s, u"CSV (*.CSV *.pdf) [CSV]: c.csv,d.pdf"_s,
          u"すべて (*.*) []: a.txt,B.TXT,c.csv,d.pdf,noext,土地.xlsx"_s}},
        {u"ﾃｷｽﾄ(*.TXT;*.CSV)|*.TXT;*.CSV|すべて|*|半端"_s,
         {u"ﾃｷｽﾄ(*.TXT;*.CSV) [TXT]: a.txt,B.TXT,c.csv"_s, u"すべて []: a.txt,B.TXT,c.csv,d.pdf,noext,土地.xlsx"_s}},
        {u"PDF (*.pdf *);;*.t?t"_s, {u"PDF (*.pdf *) [pdf]: a.txt,B.TXT,c.csv,d.pdf,noext,土地.xlsx"_s, u"*.t?t []: a.txt,B.TXT"_s}},
    };
    for (const auto& list : lists)
        EXPECT_EQ(described(FileNameFilter::listIn(list.filters)), list.expected) << list.filters.toStdString();

    EXPECT_EQ(described({FileNameFilter(u"*.CSV;?.pdf  土地*"_s)}), QStringList{u"*.CSV;?.pdf  土地* [CSV]: c.csv,d.pdf,土地.xlsx"_s});
    EXPECT_EQ(described({FileNameFilter()}), QStringList{u" []: a.txt,B.TXT,c.csv,d.pdf,noext,土地.xlsx"_s});
}
