#pragma once
// The factor set a survey sheet prints, as the sheets read it: entry 1 is the region, entries 2
// and up the entries compared with it. YouinSheetSet reads a loaded ClsYouinAll.
#include <QString>

class ClsYouinAll;
class RecordBase;

class SheetSet {
public:
    virtual ~SheetSet() = default;
    virtual qint32 TreeCnt() const = 0;
    virtual qint32 ChiikiKbn() const = 0;
    virtual QString YoutoName() const = 0;
    virtual qint32 DataKbn(qint32 n) const = 0;
    virtual const RecordBase* DataObj(qint32 n) const = 0;
    virtual QString DataValue(qint32 n, const QString& jyoken, const QString& komoku) const = 0;
    virtual QString RankValue(qint32 n, const QString& jyoken, const QString& komoku) const = 0;
    virtual QString ShuseiKakusaString(qint32 n, const QString& jyoken, const QString& komoku) const = 0;
    virtual QString JyokenShuseiKakusaString(qint32 n, const QString& jyoken) const = 0;
    virtual QString TotalShuseiKakusaString(qint32 n) const = 0;
    virtual QString PrintFugouFromIndex(qint32 n) const = 0;
};

class YouinSheetSet : public SheetSet {
public:
    explicit YouinSheetSet(const ClsYouinAll& youin) : m_youin(youin) {}
    qint32 TreeCnt() const override;
    qint32 ChiikiKbn() const override;
    QString YoutoName() const override;
    qint32 DataKbn(qint32 n) const override;
    const RecordBase* DataObj(qint32 n) const override;
    QString DataValue(qint32 n, const QString& jyoken, const QString& komoku) const override;
    QString RankValue(qint32 n, const QString& jyoken, const QString& komoku) const override;
    QString ShuseiKakusaString(qint32 n, const QString& jyoken, const QString& komoku) const override;
    QString JyokenShuseiKakusaString(qint32 n, const QString& jyoken) const override;
    QString TotalShuseiKakusaString(qint32 n) const override;
    QString PrintFugouFromIndex(qint32 n) const override;

private:
    const ClsYouinAll& m_youin;
};
