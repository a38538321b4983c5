#include "hijun/ClsHijun.h"

#include "records/ClsTHijunJyoken.h"
#include "records/ClsTHijunKakusa.h"
#include "records/ClsTHijunMidashi.h"

namespace {

qint32 longOf(const RecordBase& record, const QString& column)
{
    return record.COLDATA(column).toLong();
}

QString textOf(const RecordBase& record, const QString& column)
{
    return record.COLDATA(column).toString();
}

double doubleOf(const RecordBase& record, const QString& column)
{
    return record.COLDATA(column).toDouble();
}

// A key names an item with its factor kind, region kind, table, use, condition and item name;
// the side and the symbols may be 0 or empty (a table tied to no region).
bool isItemKey(const RecordBase& key)
{
    for (const QString& column : {QStringLiteral("F_KBN"), QStringLiteral("F_CHIIKI_KBN")}) {
        if (longOf(key, column) == 0)
            return false;
    }
    for (const QString& column : {QStringLiteral("F_HIJUN_NAME"), QStringLiteral("F_YOUTO_NAME"),
                                  QStringLiteral("F_JYOKEN_NAME"), QStringLiteral("F_KOMOKU_NAME")}) {
        if (textOf(key, column).isEmpty())
            return false;
    }
    return true;
}

} // namespace

bool ClsHijun::LoadData(ClsTHijunMain& obTFmt)
{
    if (!m_db || !isItemKey(obTFmt))
        return false;
    m_main.CopyData(obTFmt);
    if (!m_main.ReadOtherKey(*m_db))
        return false;
    readChildren();
    return true;
}

void ClsHijun::readChildren()
{
    m_ranks.clear();
    m_cells.clear();
    m_values.clear();
    const Variant code = m_main.COLDATA(QStringLiteral("F_CODE"));
    const QStringList byColRow{QStringLiteral("F_COL"), QStringLiteral("F_ROW")};

    HijunChildRecord::ForEachOfParent<ClsTHijunMidashi>(*m_db, code, {QStringLiteral("F_ROW")}, [&](const RecordBase& r) {
        if (longOf(r, QStringLiteral("F_ROW")) > 0)
            m_ranks.append({textOf(r, QStringLiteral("F_ROW_TITLE")), doubleOf(r, QStringLiteral("F_KAKUSA"))});
    });
    HijunChildRecord::ForEachOfParent<ClsTHijunKakusa>(*m_db, code, byColRow, [&](const RecordBase& r) {
        const qint32 row = longOf(r, QStringLiteral("F_ROW"));
        if (row > 0)
            m_cells.append({longOf(r, QStringLiteral("F_COL")), row, textOf(r, QStringLiteral("F_ROW_TITLE")),
                            textOf(r, QStringLiteral("F_COL_TITLE")), doubleOf(r, QStringLiteral("F_KAKUSA"))});
    });
    HijunChildRecord::ForEachOfParent<ClsTHijunJyoken>(*m_db, code, byColRow, [&](const RecordBase& r) {
        m_values.append({longOf(r, QStringLiteral("F_COL")), longOf(r, QStringLiteral("F_ROW")),
                         textOf(r, QStringLiteral("F_VALUE"))});
    });
}

double ClsHijun::GetKakusa(const QString& szRowTitle, const QString& szColTitle) const
{
    if (szRowTitle == szColTitle)
        return 0;
    double kakusa = 0;
    for (const Cell& cell : m_cells) {
        if (cell.rowTitle == szRowTitle && cell.colTitle == szColTitle)
            kakusa = cell.kakusa;
    }
    return kakusa;
}

QString ClsHijun::GetRank(const QString&) const
{
    return QString();
}

qint32 ClsHijun::Kbn() const { return longOf(m_main, QStringLiteral("F_KBN")); }
qint32 ClsHijun::ChiikiKbn() const { return longOf(m_main, QStringLiteral("F_CHIIKI_KBN")); }
qint32 ClsHijun::JRKbn() const { return longOf(m_main, QStringLiteral("F_JR_KBN")); }
qint32 ClsHijun::JyokyoFugou() const { return longOf(m_main, QStringLiteral("F_JYOKYO_FUGOU")); }
QString ClsHijun::RuijiFugou() const { return textOf(m_main, QStringLiteral("F_RUIJI_FUGOU")); }
QString ClsHijun::YoutoName() const { return textOf(m_main, QStringLiteral("F_YOUTO_NAME")); }
QString ClsHijun::HijunName() const { return textOf(m_main, QStringLiteral("F_HIJUN_NAME")); }
QString ClsHijun::JyokenName() const { return textOf(m_main, QStringLiteral("F_JYOKEN_NAME")); }
QString ClsHijun::KomokuName() const { return textOf(m_main, QStringLiteral("F_KOMOKU_NAME")); }

QString ClsHijun::Midashi(qint32 lnRow) const
{
    return lnRow >= 1 && lnRow <= m_ranks.size() ? m_ranks[lnRow - 1].title : QString();
}

double ClsHijun::Kakusa(qint32 lnRow) const
{
    return lnRow >= 1 && lnRow <= m_ranks.size() ? m_ranks[lnRow - 1].kakusa : 0;
}

double ClsHijun::HijunKakusa(qint32 lnCol, qint32 lnRow) const
{
    for (const Cell& cell : m_cells) {
        if (cell.col == lnCol && cell.row == lnRow)
            return cell.kakusa;
    }
    return 0;
}

QString ClsHijun::JyokenTitle(qint32 lnCol, qint32 lnRow) const
{
    for (const Value& value : m_values) {
        if (value.col == lnCol && value.row == lnRow)
            return value.value;
    }
    return QString();
}
