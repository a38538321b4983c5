// The subject-land grid of the neighbourhood card: its columns, loading and saving its rows.
#include "regions/FrmJyokyo.h"

#include "foundation/ClsIME.h"
#include "foundation/MainFrame.h"
#include "foundation/MduDBCom.h"
#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "platform/MousePointer.h"
#include "platform/VbError.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRTaisho.h"

namespace {

enum TaishoCol {
    ColCode = 1,
    ColUnused = 2,
    ColCheck = 3,
    ColFugou = 4,
    ColShozai = 5,
    ColChiseki = 6,
    ColRuikei = 7,
    ColChimoku = 8,
    ColKotei = 9,
    ColSouro = 10,
    ColShoyu = 11,
    ColCount = 11,
};

} // namespace

void FrmJyokyo::SetupTaishoGrid()
{
    Spd->setMaxCols(ColCount);
    Spd->setMaxRows(0);
    m_spd.RowHeight(0, 28);
    m_spd.SetupCellTypeEdit(ColCode, -1, 0, 10, 0, 0);
    m_spd.SetupCellTypeCheck(ColCheck, -1, true);
    m_spd.SetupCellTypeEdit(ColFugou, -1, 0, 10, 0, 0);
    m_spd.SetupCellTypeEdit(ColShozai, -1, 0, 80, 6, 0);
    m_spd.SetupCellTypeFloat(ColChiseki, -1, 1, QStringLiteral("9999999.99"), QStringLiteral("-9999999.99"), 2, false,
                             true);
    m_spd.SetupCellTypeComboBox(ColRuikei, -1, false);
    m_spd.SetupCellTypeComboBox(ColChimoku, -1, true);
    for (int c : {ColKotei, ColSouro})
        m_spd.SetupCellTypeFloat(c, -1, 1, QStringLiteral("999999999"), QStringLiteral("-999999999"), 0, false, true);
    m_spd.SetupCellTypeEdit(ColShoyu, -1, 0, 80, 6, 0);

    const char* const headers[] = {"", "", "印", "対象地符号", "対象地所在", "買収地積(㎡)", "類型", "地目",
                                   "固定資産価格", "相続税路線価格", "現所有者"};
    const int widths[] = {8, 4, 5, 8, 40, 13, 10, 10, 10, 10, 30};
    for (int c = 1; c <= ColCount; ++c) {
        Spd->setText(c, 0, QString::fromUtf8(headers[c - 1]));
        m_spd.ColWidth(c, widths[c - 1]);
    }
    m_spd.CellHidden(ColCode, -4, true);
    m_spd.CellHidden(ColUnused, -4, true);
    m_spd.CellLock(-1, -1, false);
}

void FrmJyokyo::prepareTaishoRow(int row)
{
    m_spd.CellCboData(ColRuikei, row, MduValmora::LandCondList());
    m_spd.CellCboData(ColChimoku, row, QString());
}

void FrmJyokyo::LoadTaisho(const ClsTTRJyokyo& rec)
{
    dao::RecordsetPtr rs;
    try {
        MainFrame::SBarMsg(QStringLiteral("対象地を読み込んでいます。"));
        Spd->setMaxRows(0);
        rs = cardDb().openSnapshot(QStringLiteral("SELECT * FROM T_TAISHO WHERE F_JYOKYO_CODE = ? ORDER BY F_GYO"),
                                   {rec.COLDATA(QStringLiteral("F_CODE"))});
        ClsTTRTaisho row;
        for (; !rs->eof(); rs->moveNext()) {
            row.RsToObj(*rs);
            m_spd.InsertRow();
            const int r = Spd->maxRows();
            const auto value = [&row](const char* name) { return row.COLDATA(QString::fromLatin1(name)); };
            m_spd.CellValue(ColCode, r, value("F_CODE"));
            m_spd.CellValue(ColCheck, r, Variant(false));
            m_spd.CellValue(ColFugou, r, value("F_FUGOU"));
            m_spd.CellValue(ColShozai, r, value("F_SHOZAI"));
            m_spd.CellValue(ColChiseki, r, value("F_CHISEKI"));
            prepareTaishoRow(r);
            m_spd.CellValue(ColRuikei, r, value("F_RUIKEI"));
            m_spd.CellValue(ColChimoku, r, value("F_CHIMOKU"));
            m_spd.CellValue(ColKotei, r, value("F_KOTEI"));
            m_spd.CellValue(ColSouro, r, value("F_SOURO"));
            m_spd.CellValue(ColShoyu, r, value("F_SHOYU"));
        }
        MduDBCom::CloseObj(rs);
        MainFrame::SBarClear();
    } catch (const std::exception& error) {
        MousePointer::normal();
        MainFrame::SBarClear();
        MduDBCom::CloseObj(rs);
        showLoadError(MduMain::ErrorOf(error));
    }
}

bool FrmJyokyo::SaveTaisho(const ClsTTRJyokyo& rec)
{
    dao::Database& db = cardDb();
    const int rows = Spd->maxRows();
    for (int r = 1; r <= rows; ++r) {
        // A row without a symbol is left as it is stored.
        const QString fugou = m_spd.CellValue(ColFugou, r).toString();
        if (fugou.isEmpty())
            continue;
        const std::int32_t code = MduMain::NullToZero(m_spd.CellValue(ColCode, r)).toLong();
        ClsTTRTaisho land;
        dao::RecordsetPtr rs;
        if (code != 0)
            rs = db.openDynaset(land.TableName(), QStringLiteral("F_CODE = ?"), {Variant(code)});
        if (rs && !rs->eof()) {
            land.RsToObj(*rs);
            rs->edit();
        } else {
            MduDBCom::CloseObj(rs);
            land.Clear();
            qint32 last = 0;
            const qint32 newCode = MduDBCom::GetNewCode(db, land.TableName(), last);
            land.COLDATA(QStringLiteral("F_CODE"), Variant(newCode));
            land.COLDATA(QStringLiteral("F_JYOKYO_CODE"), rec.COLDATA(QStringLiteral("F_CODE")));
            m_spd.CellValue(ColCode, r, Variant(newCode));
            rs = db.openTable(land.TableName());
            rs->addNew();
        }
        land.COLDATA(QStringLiteral("F_GYO"), Variant(std::int32_t(r)));
        land.COLDATA(QStringLiteral("F_FUGOU"), withoutTrailingBlanks(fugou));
        land.COLDATA(QStringLiteral("F_SHOZAI"), withoutTrailingBlanks(m_spd.CellValue(ColShozai, r).toString()));
        land.COLDATA(QStringLiteral("F_CHISEKI"), Variant(numberOf(m_spd.CellValue(ColChiseki, r))));
        land.COLDATA(QStringLiteral("F_RUIKEI"), m_spd.CellValue(ColRuikei, r).toString());
        land.COLDATA(QStringLiteral("F_CHIMOKU"), m_spd.CellValue(ColChimoku, r).toString());
        land.COLDATA(QStringLiteral("F_KOTEI"), Variant(numberOf(m_spd.CellValue(ColKotei, r))));
        land.COLDATA(QStringLiteral("F_SOURO"), Variant(numberOf(m_spd.CellValue(ColSouro, r))));
        land.COLDATA(QStringLiteral("F_SHOYU"), withoutTrailingBlanks(m_spd.CellValue(ColShoyu, r).toString()));
        land.ObjToRs(*rs);
        rs->update();
        MduDBCom::CloseObj(rs);
    }
    return true;
}

void FrmJyokyo::DeleteStoredRow(dao::Database& db, std::int32_t code)
{
    ClsTTRTaisho land;
    land.COLDATA(QStringLiteral("F_CODE"), Variant(code));
    land.DeletePrimary(db);
}

void FrmJyokyo::Spd_LeaveCell(int newCol, int newRow)
{
    const bool open = newCol == ColChimoku && newRow >= 1 && m_spd.CellType(ColChimoku, newRow) == 8;
    m_ime->SetIMEMode(open);
}
