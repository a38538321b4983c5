// The spreadsheet export: every character of a text reads back as given, what the format cannot
// hold is reported, and a failed write leaves the previous file as it was.
#include "platform/XlsxSheet.h"
#include "TempDir.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <signal.h>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// A file of the .xlsx package as text (bsdtar of libarchive-tools reads zip).
QString packageFile(const QString& xlsx, const QString& member)
{
    QProcess tar;
    tar.start(u"bsdtar"_s, {u"-xOf"_s, xlsx, member});
    EXPECT_TRUE(tar.waitForFinished(10000));
    return QString::fromUtf8(tar.readAllStandardOutput());
}

// The texts of the shared strings as a reader of the format decodes them: XML unescaped, then
// each "_xHHHH_" as its character. The XML must be well-formed.
QStringList sharedTexts(const QString& xlsx)
{
    QXmlStreamReader xml(packageFile(xlsx, u"xl/sharedStrings.xml"_s));
    QStringList texts;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"t"_s)
            texts << xml.readElementText();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    static const QRegularExpression escape(u"_x([0-9A-F]{4})_"_s);
    for (QString& text : texts) {
        QString decoded;
        qsizetype from = 0;
        for (const auto& m : escape.globalMatch(text)) {
            decoded += text.mid(from, m.capturedStart() - from) + QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
            from = m.capturedEnd();
        }
        text = decoded + text.mid(from);
    }
    return texts;
}

// Cell address -> value of the sheet's number cells, and the addresses of all its cells.
QMap<QString, QString> numberCells(const QString& sheetXml)
{
    QMap<QString, QString> cells;
    for (const auto& m : QRegularExpression(u"<c r=\"([A-Z]+[0-9]+)\"([^>]*)>(?:<v>([^<]*)</v>)?</c>"_s).globalMatch(sheetXml))
        cells[m.captured(1)] = m.captured(2).contains(u"t=\"s\""_s) ? u"(text)"_s : m.captured(3);
    return cells;
}

TEST(XlsxSheet, EveryCharacterOfATextReadsBackAsGiven)
{
    const QStringList texts{
        u"前"_s + QChar(0) + u"後"_s,                      // text after a NUL
        u"a"_s + QChar(1) + u"b"_s + QChar(0x1F) + u"c\td\ne\rf"_s,   // control characters, and those XML keeps
        QString(QChar(0xFFFE)) + QChar(0xFFFF),            // not characters in XML
        u"_x0041_"_s,                                      // reads as the escape of "A" unless escaped
        u"_x005F__x00G1_x_x12_"_s,
        QString(QChar(0xD800)) + u"💴"_s,                  // half a surrogate pair, then a whole one
    };
    XlsxSheet sheet;
    for (const QString& text : texts)
        sheet.addRow({Variant(text)});
    TempDir dir;
    const QString path = dir.file(u"out.xlsx"_s);
    QString error;
    QStringList notes;
    ASSERT_TRUE(sheet.save(path, error, notes)) << error.toStdString();
    EXPECT_EQ(notes, QStringList());
    EXPECT_EQ(sharedTexts(path), texts);
}

TEST(XlsxSheet, WhatTheFormatCannotHoldIsReportedAndTheRestKept)
{
    XlsxSheet sheet;
    const QString longText = QString(XlsxSheet::MaxCellText, u'長') + u"尾部"_s;
    const QString escapes = QString(XlsxSheet::MaxCellText / 7 + 1, QChar(1));   // 7 characters each as stored
    sheet.addRow({Variant(longText), Variant(std::nan("")), Variant(std::numeric_limits<double>::infinity()),
                  Variant(-std::numeric_limits<double>::infinity()), Variant(1.5)});
    sheet.addRow({Variant(escapes)});
    for (int r = 2; r < XlsxSheet::MaxRows - 1; ++r)
        sheet.addRow({});
    sheet.addRow({Variant(7.0)});   // the last row of the first sheet
    sheet.addRow({Variant(8.0)});
    sheet.addRow({Variant(), Variant(9.0)});

    TempDir dir;
    const QString path = dir.file(u"out.xlsx"_s);
    QString error;
    QStringList notes;
    ASSERT_TRUE(sheet.save(path, error, notes)) << error.toStdString();
    EXPECT_EQ(notes, (QStringList{
                         u"セル A1 の文字列 (32769 文字) は 1 つのセルに入る 32767 文字を超えるため、先頭の 32767 文字だけを書き出しました。"_s,
                         u"セル B1 の値 (非数) は数値として書き出せないため、空欄にしました。"_s,
                         u"セル C1 の値 (無限大) は数値として書き出せないため、空欄にしました。"_s,
                         u"セル D1 の値 (無限大) は数値として書き出せないため、空欄にしました。"_s,
                         u"セル A2 の文字列 (4682 文字) は 1 つのセルに入る 32767 文字を超えるため、先頭の 4681 文字だけを書き出しました。"_s,
                         u"1 枚のシートに入る 1048576 行を超えるため、1048577 行目からは Sheet2 以降に書き出しました。"_s,
                     }));
    EXPECT_EQ(sharedTexts(path), (QStringList{longText.left(XlsxSheet::MaxCellText), escapes.left(4681)}));
    const QMap<QString, QString> first = numberCells(packageFile(path, u"xl/worksheets/sheet1.xml"_s));
    EXPECT_EQ(first, (QMap<QString, QString>{{u"A1"_s, u"(text)"_s}, {u"E1"_s, u"1.5"_s}, {u"A2"_s, u"(text)"_s},
                                             {u"A1048576"_s, u"7"_s}}));
    EXPECT_EQ(numberCells(packageFile(path, u"xl/worksheets/sheet2.xml"_s)),
              (QMap<QString, QString>{{u"A1"_s, u"8"_s}, {u"B2"_s, u"9"_s}}));
}

// A write that fails half way (here: the process may not write past a file size, as a full disk
// refuses) keeps the previous file, leaves nothing else in the folder and says why. Texts that do
// not compress fail on the package itself; numbers that compress well leave the package small
// and fail only on the library's temporary part files.
TEST(XlsxSheet, AFailedWriteKeepsThePreviousFile)
{
    struct Case {
        const char* what;
        bool texts;
        rlim_t limit;
        QString error;
    };
    const Case cases[] = {
        {"package", true, 8 * 1024, u"ファイルが大きすぎて書き込めません。"_s},
        {"parts", false, 64 * 1024,
         u"一時ファイルを書き込めなかったため、ファイルの内容が不完全になりました。ディスクの空き容量を確認してください。"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const QString path = dir.write(u"表.xlsx"_s, "the previous export");
        XlsxSheet sheet;
        quint32 seed = 1;
        for (int r = 0; r < 3000; ++r) {
            QList<Variant> row;
            if (c.texts) {
                QString text = u"行 %1 "_s.arg(r);
                for (int i = 0; i < 20; ++i)
                    text += QChar(u'A' + (seed = seed * 1103515245u + 12345u) % 26);
                row << Variant(text);
            }
            for (int i = 0; i < 10; ++i)
                row.emplaceBack(double(r));
            sheet.addRow(row);
        }
        QString error;
        QStringList notes;
        {
            rlimit saved{};
            getrlimit(RLIMIT_FSIZE, &saved);
            const auto handler = signal(SIGXFSZ, SIG_IGN);
            rlimit small = saved;
            small.rlim_cur = c.limit;
            setrlimit(RLIMIT_FSIZE, &small);
            const bool saved_ = sheet.save(path, error, notes);
            setrlimit(RLIMIT_FSIZE, &saved);
            signal(SIGXFSZ, handler);
            EXPECT_FALSE(saved_);
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(TempDir::read(path), QByteArray("the previous export"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{u"表.xlsx"_s});

        ASSERT_TRUE(sheet.save(path, error, notes)) << error.toStdString();
        EXPECT_EQ(numberCells(packageFile(path, u"xl/worksheets/sheet1.xml"_s)).value(c.texts ? u"K3000"_s : u"J3000"_s),
                  u"2999"_s);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{u"表.xlsx"_s});
    }
}

} // namespace
