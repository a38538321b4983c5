#pragma once
// What the printing tests share: the shipped templates staged into a program folder, the preview
// window replaced by a recorder of its openings, the output pages recorded as filled, and the
// text of a written PDF page by page.
#include "reports/kit/MduPrint.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

// Copies every template of data/reports into the folder's CorV8.
inline void stageTemplates(const QString& programFolder)
{
    const QDir source(QStringLiteral(VALMORA_REPORT_TEMPLATES));
    QDir(programFolder).mkpath(QStringLiteral("CorV8"));
    for (const QString& name : source.entryList({QStringLiteral("*.svg")}, QDir::Files)) {
        const QString target = programFolder + QStringLiteral("/CorV8/") + name;
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(source.filePath(name), target)) << name.toStdString();
    }
}

// For its lifetime the end of a preview job records the copies and the pages instead of showing
// the window.
class PreviewRecorder {
public:
    PreviewRecorder()
    {
        MduPrint::SetPreviewHandler([this](const QVector<MduPrint::PreviewPage>& shownPages, std::int32_t copies) {
            shown.append(copies);
            pages = shownPages;
        });
    }
    ~PreviewRecorder() { MduPrint::SetPreviewHandler(nullptr); }
    PreviewRecorder(const PreviewRecorder&) = delete;
    PreviewRecorder& operator=(const PreviewRecorder&) = delete;

    QList<std::int32_t> shown;
    QVector<MduPrint::PreviewPage> pages; // those of the preview job shown last
};

// For its lifetime every output page is kept as filled: field texts, visibility and sizes.
class PageRecorder {
public:
    PageRecorder()
    {
        MduPrint::SetPageRecorder([this](const ReportPage& page) { pages.append(page); });
    }
    ~PageRecorder() { MduPrint::SetPageRecorder(nullptr); }
    PageRecorder(const PageRecorder&) = delete;
    PageRecorder& operator=(const PageRecorder&) = delete;

    QList<ReportPage> pages;
};

// The standard output of a tool that must succeed.
inline QString runTool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << process.readAllStandardError().constData();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of each page of a PDF, laid out as on the page.
inline QStringList pdfPages(const QString& pdf)
{
    QStringList pages = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}
