#pragma once
// The factor set a survey sheet prints, as the sheets read it: entry 1 is the region, entries 2
// and up the entries compared with it. YouinSheetSet reads a loaded ClsYouinAll.
#include <QList>
#include <QString>
#include <QStringList>

class ClsYouinAll;
class RecordBase;
class ReportRun;

class SheetSet {
public:
    virtual ~SheetSet() = default;
    virtual qint32 TreeCnt() const = 0;
    virtual qint32 ChiikiKbn() const = 0;
    // The region kind as stored, as a note names it.
    virtual QString ChiikiKbnNamed() const = 0;
    virtual QString YoutoName() const = 0;
    virtual qint32 DataKbn(qint32 n) const = 0;
    virtual const RecordBase* DataObj(qint32 n) const = 0;
    virtual QString DataValue(qint32 n, const QString& jyoken, const QString& komoku) const = 0;
    virtual QString RankValue(qint32 n, const QString& jyoken, const QString& komoku) const = 0;
    virtual QString ShuseiKakusaString(qint32 n, const QString& jyoken, const QString& komoku) const = 0;
    virtual QString JyokenShuseiKakusaString(qint32 n, const QString& jyoken) const = 0;
    virtual QString TotalShuseiKakusaString(qint32 n) const = 0;
    virtual QString PrintFugouFromIndex(qint32 n) const = 0;
    // The case slots of the region the load found no case for: the slot's first column and the
    // case number it names. Their columns are not printed.
    struct MissingCase {
        QString slot;
        QString number;
        bool dateUnreadable = false;
        QStringList numberUnread; // the parts of the number that are no whole number, named
    };
    virtual QList<MissingCase> MissingCases() const { return {}; }
    // The factors whose difference the adopted table cannot give, one line each: why (the table
    // and the region), the factor kind and the factor, then the rates summed over them; or that
    // the region's table cannot be read.
    virtual QStringList HijunGaps() const { return {}; }
    // The line of the factor gap one figure of entry n rests on (ClsYouinAll::HijunGapLineOf); ""
    // where it rests on none.
    virtual QString HijunGapOf(qint32 /*n*/, const QString& /*jyoken*/, const QString& /*komoku*/) const { return {}; }
    // Whether that figure has none though it rests on no gap (ClsYouinAll::HasNoFigureOf).
    virtual bool HasNoFigureOf(qint32 /*n*/, const QString& /*jyoken*/, const QString& /*komoku*/) const { return false; }
};

// The region of the set within its neighbourhood, as a note names it after the step's region:
// " 類似地域 B" for a similar region's set, "" for a neighbourhood's.
QString SetRegionWithin(const SheetSet& set);
// Notes into the run what the sheets of the set leave out or cannot compute: each missing case
// (page: the page left out of its column), in the run's box and at the foot of the sheet being
// filled; each factor gap in the run's box.
void NoteSheetSet(const SheetSet& set, ReportRun& run);
// Notes at the foot of the sheet being filled the factor gap a figure of entry n it prints blank
// rests on (SheetSet::HijunGapOf), if any.
void NoteHijunGapOf(const SheetSet& set, ReportRun& run, qint32 n, const QString& jyoken, const QString& komoku);
// Names with the next field written (the figure's own) a figure of entry n that has none though it
// rests on no gap (SheetSet::HasNoFigureOf).
void NoteNoFigureOf(const SheetSet& set, ReportRun& run, qint32 n, const QString& jyoken, const QString& komoku);
// Notes into the run that the sheets of the set are left out: its region kind has no sheets.
void NoteUnknownKind(const SheetSet& set, ReportRun& run);

class YouinSheetSet : public SheetSet {
public:
    explicit YouinSheetSet(const ClsYouinAll& youin) : m_youin(youin) {}
    qint32 TreeCnt() const override;
    qint32 ChiikiKbn() const override;
    QString ChiikiKbnNamed() const override;
    QString YoutoName() const override;
    qint32 DataKbn(qint32 n) const override;
    const RecordBase* DataObj(qint32 n) const override;
    QString DataValue(qint32 n, const QString& jyoken, const QString& komoku) const override;
    QString RankValue(qint32 n, const QString& jyoken, const QString& komoku) const override;
    QString ShuseiKakusaString(qint32 n, const QString& jyoken, const QString& komoku) const override;
    QString JyokenShuseiKakusaString(qint32 n, const QString& jyoken) const override;
    QString TotalShuseiKakusaString(qint32 n) const override;
    QString PrintFugouFromIndex(qint32 n) const override;
    QList<MissingCase> MissingCases() const override;
    QStringList HijunGaps() const override;
    QString HijunGapOf(qint32 n, const QString& jyoken, const QString& komoku) const override;
    bool HasNoFigureOf(qint32 n, const QString& jyoken, const QString& komoku) const override;

private:
    const ClsYouinAll& m_youin;
};
