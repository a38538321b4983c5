// Every shipped layout: a line of extreme values writes and reads back as written.
#include "import/clsUniFmt.h"
#include "import/clsUniFmt2011.h"

#include "TempDir.h"

#include <gtest/gtest.h>

using UniFmtLayouts::Form;

namespace {

// A text of exactly `length` characters with CP932-only and half-width characters.
QString longestText(std::int32_t length)
{
    const QString pattern = QStringLiteral("①㎡ｱｶﾞ漢～－a");
    QString text;
    while (text.size() < length)
        text += pattern;
    return text.left(length);
}

// The value a field is given, and the value it reads back as.
std::pair<Variant, Variant> sample(const UniFmtField& f)
{
    if (!f.isText()) {
        const double v = (f.SignKind == 1 ? f.MinValue : f.MaxValue).toDouble();
        return {Variant(v), Variant(v)};
    }
    if (f.ZeroPad == -1)
        return {Variant(QStringLiteral("7")), Variant(QStringLiteral("%1").arg(7, f.Length, 10, QLatin1Char('0')))};
    const QString text = longestText(f.Length);
    return {Variant(text), Variant(text)};
}

} // namespace

TEST(UniFmtRoundTrip, EveryLayoutWritesAndReadsBack)
{
    TempDir dir;
    int layouts = 0;
    for (const Form form : {Form::F2011, Form::F2006}) {
        for (const auto& row : UniFmtLayouts::Dispatch(form)) {
            for (int column = 0; column < 2; ++column) {
                if (row.Layout[column].isEmpty() || !UniFmtLayouts::Layout(form, row.Layout[column]))
                    continue;
                SCOPED_TRACE(row.FileName.toStdString() + " " + row.Layout[column].toStdString());
                ++layouts;
                const std::int32_t kind = column + 1;
                const QString name = QString(row.FileName).replace(QStringLiteral("{x}"), kind == 1 ? "c" : "k");
                const QString path = dir.file(name);
                clsUniFmt2011 e2011;
                clsUniFmt e2006;
                const bool is2011 = form == Form::F2011;
                UniFmtEngine& e = is2011 ? static_cast<UniFmtEngine&>(e2011) : e2006;
                ASSERT_EQ(e.InitClass(kind, path), -1);
                const QList<UniFmtField>& fields = *UniFmtLayouts::Layout(form, row.Layout[column]);
                for (qsizetype i = 0; i < fields.size(); ++i)
                    e.COLDATA(std::int32_t(i + 1), sample(fields[i]).first);
                ASSERT_EQ(e.FileWriteOpenText(path), -1);
                ASSERT_EQ(is2011 ? e2011.FileWrite_JireiH23() : e.FileWrite(), 0);
                e.FileCloseText();

                ASSERT_EQ(e.ClearData(), -1);
                ASSERT_EQ(e.FileReadOpenText(path), -1);
                EXPECT_EQ(is2011 ? e2011.FileReadExJIREI() : e.FileReadEx(), 0);
                for (qsizetype i = 0; i < fields.size(); ++i)
                    EXPECT_EQ(e.COLDATA(std::int32_t(i + 1)), sample(fields[i]).second) << fields[i].LongName.toStdString();
                EXPECT_EQ(is2011 ? e2011.FileReadExJIREI() : e.FileReadEx(), -2);
            }
        }
    }
    EXPECT_GE(layouts, 21);
}
