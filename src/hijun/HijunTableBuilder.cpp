/*
 * Creates the frames of a comparison table, one for each pairing of region kind and use.
 * CardTarget turns a card's region into a Target, which Create then expands; a caller may also
 * fill a Target itself. OpenCard must succeed before CardTarget and OpenHijun before Create,
 * because they dereference the pointers those calls fill.
 */
#include "hijun/HijunTableBuilder.h"

#include "foundation/MduValmora.h"
#include "hijun/HijunCodes.h"
#include "hijun/MduStartUpHijun.h"
#include "records/ClsTHijunMain.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/MduDBCom.h"

HijunTableBuilder::~HijunTableBuilder()
{
    Close();
}

bool HijunTableBuilder::OpenHijun(const QString& path)
{
    return MduDBCom::OpenDB(m_hijun, path, false, false, true);
}

bool HijunTableBuilder::OpenCard(const QString& terrionPath)
{
    return MduDBCom::OpenDB(m_card, terrionPath, false, false, true);
}

HijunTableBuilder::Target HijunTableBuilder::CardTarget(qint32 jrKbn, qint32 regionCode)
{
    Target target;
    target.jrKbn = jrKbn;
    ClsTTRJyokyo jyokyo;
    if (jrKbn == HijunCodes::Jyokyo) {
        jyokyo.COLDATA(QStringLiteral("F_CODE"), regionCode);
        jyokyo.ReadPrimary(*m_card);
        target.jyokyoFugou = jyokyo.Cell(QStringLiteral("F_FUGOU")).Whole().value.value_or(-1);
    } else {
        ClsTTRRuiji ruiji;
        ruiji.COLDATA(QStringLiteral("F_CODE"), regionCode);
        ruiji.ReadPrimary(*m_card);
        target.ruijiFugou = ruiji.Cell(QStringLiteral("F_FUGOU")).Text();
        // A similar region's kind and use are read from the neighbourhood it points to, so both
        // branches end with `jyokyo` as the source of the shared fields below.
        jyokyo.COLDATA(QStringLiteral("F_CODE"), ruiji.Cell(QStringLiteral("F_JYOKYO_CODE")).Copy());
        jyokyo.ReadPrimary(*m_card);
    }
    target.chiikiKbns << jyokyo.Cell(QStringLiteral("F_CHIIKI_KBN")).Key().value.value_or(-1);
    target.youtoName = jyokyo.Cell(QStringLiteral("F_YOUTO_NAME")).Text();
    return target;
}

void HijunTableBuilder::Create(const QString& name, const Target& target,
                               const std::function<void(int done, int total)>& progress)
{
    ClsTHijunMain key;
    const dao::RecordsetPtr main = m_hijun->openTable(key.TableName());
    const dao::RecordsetPtr midashi = m_hijun->openTable(QStringLiteral("T_MIDASHI"));
    const dao::RecordsetPtr kakusa = m_hijun->openTable(QStringLiteral("T_KAKUSA"));
    // Declared after the recordsets, so it is destroyed before them when an exception leaves the
    // function ahead of the commit.
    dao::Transaction transaction(*m_hijun);
    int done = 0;
    for (const qint32 kind : target.chiikiKbns) {
        key.Clear();
        key.COLDATA(QStringLiteral("F_JR_KBN"), target.jrKbn);
        key.COLDATA(QStringLiteral("F_JYOKYO_FUGOU"), target.jyokyoFugou);
        key.COLDATA(QStringLiteral("F_RUIJI_FUGOU"), target.ruijiFugou);
        key.COLDATA(QStringLiteral("F_HIJUN_NAME"), name);
        key.COLDATA(QStringLiteral("F_CHIIKI_KBN"), kind);
        QStringList uses{target.youtoName};
        if (target.allUses) {
            uses.clear();
            // Use numbers run up to and including UsageCount. A first number below 1 ends the loop
            // at once, and that kind gets no frames.
            for (int use = MduValmora::UsageFirst(kind); use >= 1 && use <= MduValmora::UsageCount(kind); ++use)
                uses << MduValmora::UsageName(kind, use);
        }
        for (const QString& use : uses) {
            key.COLDATA(QStringLiteral("F_YOUTO_NAME"), use);
            MduStartUp::CreateHijunTable(key, *m_hijun, *main, *midashi, *kakusa, false);
        }
        // Counts region kinds, not frames: two kinds with five uses each report 1 of 2, then 2 of
        // 2. The last report still comes before the commit.
        if (progress)
            progress(++done, int(target.chiikiKbns.size()));
    }
    transaction.commit();
}

void HijunTableBuilder::Close()
{
    MduDBCom::CloseDB(m_hijun, true);
    MduDBCom::CloseDB(m_card, true);
}
