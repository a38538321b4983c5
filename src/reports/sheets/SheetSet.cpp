#include "reports/sheets/SheetSet.h"

#include "youin/ClsYouinAll.h"

qint32 YouinSheetSet::TreeCnt() const { return m_youin.TreeCnt(); }
qint32 YouinSheetSet::ChiikiKbn() const { return m_youin.ChiikiKbn(); }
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
