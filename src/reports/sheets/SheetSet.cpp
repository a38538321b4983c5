/*
 * Passes the questions of the survey sheets on to a loaded ClsYouinAll, and turns what a set lacks
 * or cannot compute into notes on the print run. YouinSheetSet holds just a reference, so the
 * ClsYouinAll has to outlive it. The note functions read the SheetSet interface alone and work
 * with any implementation of it.
 */
#include "reports/sheets/SheetSet.h"

#include "records/RecordBase.h"
#include "records/RegionKind.h"
#include "reports/kit/ReportRun.h"
#include "youin/ClsYouinAll.h"

qint32 YouinSheetSet::TreeCnt() const { return m_youin.TreeCnt(); }
qint32 YouinSheetSet::ChiikiKbn() const { return m_youin.ChiikiKbn(); }
QString YouinSheetSet::ChiikiKbnNamed() const { return m_youin.ChiikiKbnRead().named; }
QString YouinSheetSet::YoutoName() const { return m_youin.YoutoName(); }
qint32 YouinSheetSet::DataKbn(qint32 n) const { return m_youin.DataKbn(n); }
const RecordBase* YouinSheetSet::DataObj(qint32 n) const { return m_youin.DataObj(n); }

QString YouinSheetSet::DataValue(qint32 n, const QString& jyoken, const QString& komoku) const
{
    return m_youin.DataValue(n, jyoken, komoku);
}

QString YouinSheetSet::RankValue(qint32 n, const QString& jyoken, const QString& komoku) const
{
    return m_youin.RankValue(n, jyoken, komoku);
}

QString YouinSheetSet::ShuseiKakusaString(qint32 n, const QString& jyoken, const QString& komoku) const
{
    return m_youin.ShuseiKakusaString(n, jyoken, komoku);
}

QString YouinSheetSet::JyokenShuseiKakusaString(qint32 n, const QString& jyoken) const
{
    return m_youin.JyokenShuseiKakusaString(n, jyoken);
}

QString YouinSheetSet::TotalShuseiKakusaString(qint32 n) const { return m_youin.TotalShuseiKakusaString(n); }
QString YouinSheetSet::PrintFugouFromIndex(qint32 n) const { return m_youin.PrintFugouFromIndex(n); }

QList<SheetSet::MissingCase> YouinSheetSet::MissingCases() const
{
    QList<MissingCase> cases;
    // The entries are copied into the interface's own struct, so users of SheetSet.h don't need
    // the definition of ClsYouinAll.
    for (const ClsYouinAll::MissingCase& missing : m_youin.MissingCases())
        cases.append({missing.Slot, missing.Number, missing.DateUnreadable, missing.NumberUnread});
    return cases;
}

QStringList YouinSheetSet::HijunGaps() const { return m_youin.HijunGapLines(true); }

QString YouinSheetSet::HijunGapOf(qint32 n, const QString& jyoken, const QString& komoku) const
{
    return m_youin.HijunGapLineOf(n, jyoken, komoku);
}

bool YouinSheetSet::HasNoFigureOf(qint32 n, const QString& jyoken, const QString& komoku) const
{
    return m_youin.HasNoFigureOf(n, jyoken, komoku);
}

QString SetRegionWithin(const SheetSet& set)
{
    const RecordBase* region = set.DataObj(1);
    // Kind 2 marks a similar region. A neighbourhood and a set without a region record both give
    // an empty text, and the leading space below separates the name from the region text it is
    // appended to.
    if (!region || set.DataKbn(1) != 2)
        return QString();
    return QStringLiteral(" 類似地域 ") + region->Cell(QStringLiteral("F_FUGOU")).Text();
}

void NoteSheetSet(const SheetSet& set, ReportRun& run)
{
    // The region name goes with each missing case because the slot column alone, such as
    // F_KIJUN_NO1, is the same for every similar region.
    for (const SheetSet::MissingCase& missing : set.MissingCases())
        run.NoteLeftOut(SetRegionWithin(set), missing.slot, CaseLeftOutReason(missing.number, missing.dateUnreadable, missing.numberUnread));
    // each sheet names the gaps of the figures it prints (NoteHijunGapOf)
    for (const QString& line : set.HijunGaps())
        run.NoteHijunGap(line);
}

void NoteHijunGapOf(const SheetSet& set, ReportRun& run, qint32 n, const QString& jyoken, const QString& komoku)
{
    // An empty line means the figure rests on no gap, so nothing is noted. The line is put between
    // the brackets of the note as it stands.
    const QString line = set.HijunGapOf(n, jyoken, komoku);
    if (!line.isEmpty())
        run.NoteOnPage(QStringLiteral("空欄：格差を計算していません（") + line + QStringLiteral("）"));
}

// Must be called before the figure is written, because the note attaches to the next field. An
// empty komoku means a subtotal or the overall total, so the text says that it rests on a
// difference without a number; with a komoku the difference itself has none.
void NoteNoFigureOf(const SheetSet& set, ReportRun& run, qint32 n, const QString& jyoken, const QString& komoku)
{
    if (set.HasNoFigureOf(n, jyoken, komoku))
        run.NoteBlankValue(komoku.isEmpty() ? QStringLiteral("数値のない格差に基づくため計算できません")
                                            : QStringLiteral("格差に数値がありません"));
}

// Uses the kind as stored rather than the number from ChiikiKbn, so the note shows the value that
// was not recognised.
void NoteUnknownKind(const SheetSet& set, ReportRun& run)
{
    run.NoteLeftOut(SetRegionWithin(set), QStringLiteral("F_CHIIKI_KBN"),
                    RegionKind::Caption() + QStringLiteral("（") + set.ChiikiKbnNamed() + QStringLiteral("）が不明なため印刷していません"));
}
