// Every layout that a file name and survey kind choose: synthesised lines write and read back as
// written, apart from the changes the writer makes on purpose.
#include "import/clsUniFmt.h"
#include "records/RecordAccess.h"
#include "import/clsUniFmt2011.h"
#include "platform/Cp932.h"

#include "ChosenLayouts.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using UniFmtLayouts::Form;

namespace {

// A text of `length` characters mixing CP932-only, half-width and double-byte characters.
QString longestText(qsizetype length)
{
    const QString pattern = QStringLiteral("①㎡ｱｶﾞ漢～－a");
    QString text;
    while (text.size() < length)
        text += pattern;
    return text.left(length);
}

// The longest head of `text` whose CP932 bytes fit in `bytes`, taken character by character.
QString headInBytes(const QString& text, qsizetype bytes)
{
    QString out;
    for (const QChar c : text) {
        if (Cp932::encode(out + c).size() > bytes)
            break;
        out += c;
    }
    return out;
}

struct Sample {
    Variant written;
    Variant read;
};

// Line 0 holds values that come back unchanged: the longest texts, codes of full width, the
// extreme each number can hold. Line 1 holds values the writer changes on purpose: a text too
// long for its field, line breaks, tabs and trailing blanks, a short code, a negative value in
// an unsigned number, and the other extreme of a signed one.
Sample sample(const UniFmtField& f, int line)
{
    if (!f.isText()) {
        const double max = f.MaxValue.toDouble();
        if (line == 0)
            return f.SignKind == 1 ? Sample{f.MinValue.toDouble(), f.MinValue.toDouble()} : Sample{max, max};
        return f.SignKind == 1 ? Sample{max, max} : Sample{-max, 0.0};
    }
    if (f.ZeroPad == -1) {
        if (line == 0) {
            // A code as long as the field; beyond 15 digits no number holds it, so a text.
            const QString code = f.Length <= 15 ? QString(f.Length, QLatin1Char('9')) : longestText(f.Length);
            return {code, code};
        }
        return {QStringLiteral("5"), QStringLiteral("%1").arg(5, f.Length, 10, QLatin1Char('0'))};
    }
    if (line == 0)
        return {longestText(f.Length), longestText(f.Length)};
    if (f.Length >= 8 && f.Length % 2 == 0)
        return {QStringLiteral("a\tb\r\nc  "), QStringLiteral("abc")};
    const QString tooLong = longestText(f.Length) + QStringLiteral("①①①");
    return {tooLong, headInBytes(tooLong, 2 * f.Length)};
}

} // namespace

TEST(UniFmtRoundTrip, EveryLayoutWritesAndReadsBack)
{
    TempDir dir;
    const QList<ChosenLayout> chosen = chosenLayouts();
    ASSERT_EQ(chosen.size(), 202);
    for (const ChosenLayout& c : chosen) {
        SCOPED_TRACE((c.fileName + QLatin1Char(' ') + c.layout).toStdString());
        clsUniFmt2011 e2011;
        clsUniFmt e2006;
        const bool is2011 = c.form == Form::F2011;
        const bool jirei = c.fileName.startsWith(QStringLiteral("JIREI"));
        UniFmtEngine& e = is2011 ? static_cast<UniFmtEngine&>(e2011) : e2006;
        const auto write = [&] { return is2011 && jirei ? e2011.FileWrite_JireiH23() : e.FileWrite(); };
        const auto read = [&] { return is2011 && jirei ? e2011.FileReadExJIREI() : e.FileReadEx(); };

        const QString path = dir.file(c.fileName);
        ASSERT_EQ(e.InitClass(c.kind, path), -1);
        const QList<UniFmtField>& fields = *UniFmtLayouts::Layout(c.form, c.layout);
        ASSERT_EQ(e.DataCnt(), fields.size());
        ASSERT_EQ(e.FileWriteOpenText(path), -1);
        for (int line = 0; line < 2; ++line) {
            for (qsizetype i = 0; i < fields.size(); ++i)
                e.COLDATA(std::int32_t(i + 1), sample(fields[i], line).written);
            ASSERT_EQ(write(), 0);
        }
        e.FileCloseText();
        ASSERT_TRUE(TempDir::read(path).endsWith("\r\n"));

        ASSERT_EQ(e.ClearData(), -1);
        ASSERT_EQ(e.FileReadOpenText(path), -1);
        for (int line = 0; line < 2; ++line) {
            ASSERT_EQ(read(), 0) << "line " << line;
            EXPECT_EQ(e.OldFormat(), 0);
            for (qsizetype i = 0; i < fields.size(); ++i)
                EXPECT_EQ(RecordAccess::Value(e, std::int32_t(i + 1)), sample(fields[i], line).read)
                    << "line " << line << ' ' << fields[i].LongName.toStdString();
        }
        EXPECT_EQ(read(), -2);
    }
}
