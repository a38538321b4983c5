#include "reports/engine/ClsRpt_CoRpt.h"

#include "foundation/MduDBCom.h"
#include "foundation/MduMain.h"
#include "platform/VbError.h"
#include "pricing/ClsJitenShusei.h"
#include "records/ClsTTRJitenShuseiCalc.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRTitle.h"
#include "records/TableRows.h"
#include "reports/pages/RptHyojunChosho.h"
#include "reports/pages/RptHyoshi.h"
#include "reports/pages/RptSekisan.h"
#include "reports/pages/RptShuekiChoku.h"
#include "reports/pages/RptShuekiKan.h"

namespace {

const QString kCode = QStringLiteral("F_CODE");

qint32 whole(const RecordBase& obj, const char* column)
{
    return obj.COLDATA(QString::fromLatin1(column)).toLong();
}

} // namespace

ClsRpt_CoRpt::ClsRpt_CoRpt() : m_titleRec(std::make_unique<ClsTTRTitle>()), m_jitenShusei(std::make_unique<ClsJitenShusei>()) {}

ClsRpt_CoRpt::~ClsRpt_CoRpt()
{
    CurrentForm.reset();
    if (!m_ownedByCaller) {
        for (dao::DatabasePtr* db : {&m_terrion, &m_hikaku, &m_mst, &m_hijun})
            MduDBCom::CloseDB(*db, true);
    }
}

void ClsRpt_CoRpt::DBPath(const QString& szPath)
{
    m_path = szPath;
    const QString folder = MduMain::AddPathSep(szPath);
    const std::pair<dao::DatabasePtr*, const char*> files[] = {
        {&m_terrion, "Terrion.MDB"}, {&m_hikaku, "Hikaku.MDB"}, {&m_mst, "Mst.MDB"}, {&m_hijun, "Hijun.MDB"}};
    for (const auto& [db, file] : files)
        if (!*db)
            MduDBCom::OpenDB(*db, folder + QLatin1String(file), false, false, true);
}

void ClsRpt_CoRpt::PrintEnable(std::int32_t lnIndex, bool bEnabled)
{
    if (lnIndex < 1 || lnIndex > std::int32_t(m_enabled.size()))
        throw VbError(VbError::SubscriptOutOfRange);
    m_enabled[lnIndex - 1] = bEnabled;
}

bool ClsRpt_CoRpt::PrintEnable(std::int32_t lnIndex) const
{
    if (lnIndex < 1 || lnIndex > std::int32_t(m_enabled.size()))
        throw VbError(VbError::SubscriptOutOfRange);
    return m_enabled[lnIndex - 1];
}

void ClsRpt_CoRpt::CreateJitenShuseiObj(const QString& szPath)
{
    m_jitenShusei->DBPath(szPath);
    m_jitenShusei->LoadData();
    LoadJitenShuseiRates();
}

dao::Database& ClsRpt_CoRpt::Terrion() const
{
    if (!m_terrion)
        throw VbError(91, QStringLiteral("台帳データベースが開かれていません。"));
    return *m_terrion;
}

void ClsRpt_CoRpt::LoadJitenShuseiRates()
{
    ClsTTRJyokyo jyokyo;
    ClsTTRJitenShuseiCalc row;
    forEachRow(Terrion(), jyokyo, {}, {QStringLiteral("F_FUGOU")}, [&] {
        const qint32 jitenKbn = whole(jyokyo, "F_JITEN_KBN");
        forEachRow(*m_terrion, row, {{QStringLiteral("F_JYOKYO_CODE"), jyokyo.COLDATA(kCode)}},
                   {QStringLiteral("F_KBN"), QStringLiteral("F_FROM")}, [&] {
                       const QString from = row.COLDATA(QStringLiteral("F_FROM")).toString();
                       const double hendo = row.COLDATA(QStringLiteral("F_HENDO")).toDouble();
                       switch (whole(row, "F_KBN")) {
                       case 0: m_jitenShusei->KoujiKakaku(jyokyo, from, hendo); break;
                       case 1: m_jitenShusei->KijunKakaku(jyokyo, from, hendo); break;
                       case 2:
                           if (whole(row, "F_JITEN_KBN") == jitenKbn && (jitenKbn == 0 || jitenKbn == 1))
                               m_jitenShusei->KanteishiHendoRitsu(jyokyo, from, hendo);
                           break;
                       default: break;
                       }
                   });
    });
}

bool ClsRpt_CoRpt::ReadTitle(ClsTTRTitle& obj) const
{
    obj.COLDATA(kCode, Variant(qint32(1)));
    if (m_terrion && obj.ReadPrimary(*m_terrion))
        return true;
    obj.COLDATA(QStringLiteral("F_JITEN_ERA"), Variant(QString()));
    for (const char* column : {"F_JITEN_YEAR", "F_JITEN_MONTH", "F_JITEN_DAY"})
        obj.COLDATA(QString::fromLatin1(column), Variant(qint16(0)));
    return false;
}

QString ClsRpt_CoRpt::GetPrintTitle(const QString& key) const
{
    static const struct {
        const char16_t* key;
        const char* column;
        const char* option;
    } titles[] = {
        {u"地域名", "F_PRINT02_TITLE1", "F_OPTION_PRINT02"},
        {u"用途", "F_PRINT02_TITLE2", "F_OPTION_PRINT02"},
        {u"最寄り駅名タイトル１", "F_PRINT03_TITLE1", "F_OPTION_PRINT03"},
    };
    for (const auto& t : titles) {
        if (key != QStringView(t.key))
            continue;
        ClsTTRTitle title;
        if (!ReadTitle(title) || whole(title, t.option) != 1)
            return QString();
        return title.COLDATA(QString::fromLatin1(t.column)).toString();
    }
    return QString();
}

void ClsRpt_CoRpt::Print01(std::int32_t mode)
{
    m_ownedByCaller = true;
    PrintHyoshi(mode);
}

void ClsRpt_CoRpt::Print02(std::int32_t mode)
{
    m_ownedByCaller = true;
    ClsTTRTitle title;
    ReadTitle(title);
    PrintHyojunChosho(title, mode);
}

void ClsRpt_CoRpt::PrintHyoshi(std::int32_t mode) { RptHyoshi::Print(*this, mode); }

void ClsRpt_CoRpt::PrintHyojunChosho(const ClsTTRTitle& title, std::int32_t mode)
{
    RptHyojunChosho::Print(*this, title, mode);
}

void ClsRpt_CoRpt::forEachNeighbourhood(const std::function<void(const ClsTTRJyokyo&)>& sheet)
{
    ClsTTRJyokyo jyokyo;
    forEachRow(Terrion(), jyokyo, {}, {QStringLiteral("F_FUGOU")}, [&] { sheet(jyokyo); });
}

void ClsRpt_CoRpt::Print12(const ClsTTRJyokyo& obTFmt, std::int32_t mode)
{
    m_ownedByCaller = true;
    PrintShuekiKanSheet(obTFmt, mode);
}

void ClsRpt_CoRpt::Print13(const ClsTTRJyokyo& obTFmt, std::int32_t mode)
{
    m_ownedByCaller = true;
    PrintSekisanSheet(obTFmt, mode);
}

void ClsRpt_CoRpt::Print14(const ClsTTRJyokyo& obTFmt, std::int32_t mode)
{
    m_ownedByCaller = true;
    PrintShuekiChokuSheet(obTFmt, mode);
}

void ClsRpt_CoRpt::PrintShuekiKanAll(std::int32_t mode)
{
    forEachNeighbourhood([&](const ClsTTRJyokyo& jyokyo) { PrintShuekiKanSheet(jyokyo, mode); });
}

void ClsRpt_CoRpt::PrintShuekiKanSheet(const ClsTTRJyokyo& obTFmt, std::int32_t mode)
{
    RptShuekiKan::Print(*this, obTFmt, mode);
}

void ClsRpt_CoRpt::PrintSekisanAll(std::int32_t mode)
{
    forEachNeighbourhood([&](const ClsTTRJyokyo& jyokyo) {
        try {
            PrintSekisanSheet(jyokyo, mode);
        } catch (const std::exception&) {
            // The neighbourhood is passed over; the report goes on with the next one.
        }
    });
}

void ClsRpt_CoRpt::PrintSekisanSheet(const ClsTTRJyokyo& obTFmt, std::int32_t mode)
{
    RptSekisan::Print(*this, obTFmt, mode);
}

void ClsRpt_CoRpt::PrintShuekiChokuAll(std::int32_t mode)
{
    forEachNeighbourhood([&](const ClsTTRJyokyo& jyokyo) { PrintShuekiChokuSheet(jyokyo, mode); });
}

void ClsRpt_CoRpt::PrintShuekiChokuSheet(const ClsTTRJyokyo& obTFmt, std::int32_t mode)
{
    RptShuekiChoku::Print(*this, obTFmt, mode);
}

void ClsRpt_CoRpt::PrintShuekiChoku1(const RecordBase& row, ReportFields& page) { RptShuekiChoku::Fill1(page, row); }

void ClsRpt_CoRpt::PrintShuekiChoku2(const RecordBase& row, ReportFields& page) { RptShuekiChoku::Fill2(page, row); }
