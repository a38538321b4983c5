// Editing, the model's events, saving and printing of the time-correction screen.
#include "sheets/jiten/FrmJitenShusei.h"

#include "sheets/jiten/JitenColumns.h"

#include "foundation/MduMain.h"
#include "platform/Conventions.h"
#include "pricing/ClsJitenShusei.h"
#include "records/ClsTTRJitenShuseiCalc.h"
#include "records/ClsTTRJyokyo.h"
#include "records/MduTBL.h"
#include "records/TableRows.h"
#include "reports/runs/ClsRpt_CoRpt.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/NumberInput.h"
#include "widgets/TextInput.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>

namespace {

// The colours hold red in the lowest byte: kRed is 0x000000FF, and light yellow has its weaker
// blue, C0, in the highest of the three. A constant written red first would show with red and blue
// swapped.
constexpr qint32 kLockedBack = 0x00C0FFFF; // light yellow
constexpr qint32 kWhite = 0x00FFFFFF;
constexpr qint32 kBlack = 0x00000000;
constexpr qint32 kRed = 0x000000FF;

// A blank cell and a typed 0 count alike here, which ModelPeriodRates and SaveCalcRows rely on.
double numberOf(const Variant& value)
{
    return MduMain::NullToZero(value).toDouble();
}

} // namespace

// Code 0 stands for no open neighbourhood and is never looked up. What the handlers set in this
// record reaches the model only; SaveRegionSettings works on a record of its own.
bool FrmJitenShusei::openRecord(ClsTTRJyokyo& rec)
{
    return OpenCode() != 0 && ReadJyokyo(OpenCode(), rec);
}

bool FrmJitenShusei::isOpen(const ClsTTRJyokyo& rec) const
{
    // A code that cannot be read as a whole number compares as -1, not as 0.
    return OpenCode() != 0 && rec.Cell(QStringLiteral("F_CODE")).Whole().value.value_or(-1) == OpenCode();
}

void FrmJitenShusei::takeOptions(ClsTTRJyokyo& rec) const
{
    // The position of the checked button is the stored value: the second last-row button gives
    // F_LASTROW_KBN 1. With neither of a pair checked, the record keeps what it had.
    const std::pair<const std::array<QRadioButton*, 2>*, QString> options[] = {
        {&m_optJitenKbn, QStringLiteral("F_JITEN_KBN")},
        {&m_optFirstRow, QStringLiteral("F_FIRSTROW_KBN")},
        {&m_optLastRow, QStringLiteral("F_LASTROW_KBN")}};
    for (const auto& [buttons, column] : options) {
        for (int i = 0; i < 2; ++i) {
            if ((*buttons)[i]->isChecked())
                rec.COLDATA(column, i);
        }
    }
}

// Controls to the model

void FrmJitenShusei::OptJitenKbn_Click(int)
{
    // The clicked index is not needed, because takeOptions reads all three pairs from the buttons
    // themselves.
    applyOptions(&ClsJitenShusei::JitenKbn);
}

void FrmJitenShusei::OptFirstRowKbn_Click(int)
{
    applyOptions(&ClsJitenShusei::FirstRowKbn);
}

void FrmJitenShusei::OptLastRowKbn_Click(int)
{
    applyOptions(&ClsJitenShusei::LastRowKbn);
}

void FrmJitenShusei::applyOptions(void (ClsJitenShusei::*setting)(const ClsTTRJyokyo&))
{
    // Buttons that change while a neighbourhood is being loaded must not reach the model as if the
    // user had clicked them.
    if (Loading())
        return;
    Trapped([this, setting] {
        ClsTTRJyokyo rec;
        if (!openRecord(rec))
            return;
        // The record has just been read and still carries the stored choices, so the shown ones go
        // in before the model sees it.
        takeOptions(rec);
        (m_model.get()->*setting)(rec);
    });
}

void FrmJitenShusei::OptSaiyo_Click(int index)
{
    if (Loading())
        return;
    Trapped([this, index] {
        ClsTTRJyokyo rec;
        if (!openRecord(rec))
            return;
        // Methods are stored from 1 while the buttons count from 0: the third button, index 2, is
        // stored as 3.
        rec.COLDATA(QStringLiteral("F_SAIYO"), index + 1);
        m_model->SaiyoKbn(rec);
        ShowAdoptedRate();
        // The rebuilt appraiser periods take the annual rates shown again.
        takeOptions(rec);
        // Column 1 holds the period's start, by which the model is told which period a rate
        // belongs to; column 5 is the annual rate.
        for (int r = 1; r <= m_grid[Kanteishi]->maxRows(); ++r)
            m_model->KanteishiHendoRitsu(rec, m_grid[Kanteishi]->text(1, r), numberOf(m_spd[Kanteishi].CellValue(5, r)));
    });
}

void FrmJitenShusei::ChkRitsu_Click(int index)
{
    Trapped([this, index] { ApplyHandEntry(index); });
}

void FrmJitenShusei::Spd_Change(int grid, int col, int row)
{
    Trapped([=, this] { PushCellToModel(grid, col, row); });
}

void FrmJitenShusei::ApplyHandEntry(int g)
{
    ClaSpread& s = m_spd[g];
    const bool byHand = m_chkRitsu[g]->isChecked();
    // Column 3 holds the prices and column 4 the rates. Prices are hidden during hand entry, and
    // the rates are then open to typing instead of locked.
    m_grid[g]->setColHidden(3, byHand);
    s.CellBackColor(4, -1, byHand ? kWhite : kLockedBack);
    s.CellForeColor(4, -1, byHand ? kBlack : kRed);
    s.CellLock(4, -1, !byHand);
    if (!byHand) {
        // Every rate again from the prices.
        for (int r = 1; r <= m_grid[g]->maxRows(); ++r)
            PushCellToModel(g, 3, r);
    }
    // The first period's rate is always 0.
    if (m_grid[g]->maxRows() > 0) {
        // This comes last because the whole-column settings above also unlock row 1 during hand
        // entry, and the pushes may refill its rate.
        s.CellValue(4, 1, Variant(0.0));
        s.CellLock(4, 1, true);
        s.CellBackColor(4, 1, kLockedBack);
    }
}

void FrmJitenShusei::PushCellToModel(int g, int col, int row)
{
    ClsTTRJyokyo rec;
    if (!openRecord(rec))
        return;
    // The boxes may differ from the stored row until a save, so the model is given their present
    // state.
    rec.COLDATA(QStringLiteral("F_HENDO_CHK_KOUJI"), m_chkRitsu[Kouji]->isChecked() ? 1 : 0);
    rec.COLDATA(QStringLiteral("F_HENDO_CHK_KIJUN"), m_chkRitsu[Kijun]->isChecked() ? 1 : 0);
    const QString start = m_grid[g]->text(1, row);
    const double value = numberOf(m_spd[g].CellValue(col, row));
    // Grid and column make one key: base prices are 1 * 10 + 3 = 13, appraiser rates 2 * 10 + 5 =
    // 25. Keys stay distinct only while columns are below 10; other columns change nothing in the
    // model.
    switch (g * 10 + col) {
    case Kouji * 10 + 3: m_model->KoujiKakaku(rec, start, value); break;
    case Kouji * 10 + 4: m_model->KoujiHendo(rec, start, value); break;
    case Kijun * 10 + 3: m_model->KijunKakaku(rec, start, value); break;
    case Kijun * 10 + 4: m_model->KijunHendo(rec, start, value); break;
    case Kanteishi * 10 + 5:
        takeOptions(rec);
        m_model->KanteishiHendoRitsu(rec, start, value);
        break;
    default: break;
    }
}

void FrmJitenShusei::ShowAdoptedRate()
{
    // The group gives -1 when no button is checked, and the boxes then keep their values.
    const int method = m_saiyoGroup->checkedId();
    if (method < 0)
        return;
    // Each kSaiyo entry pairs the method's number box with its column; SaveRegionSettings uses the
    // column of the same entry.
    const Variant rate = m_num[JitenColumns::kSaiyo[method].first]->value();
    m_num[15]->setValue(rate);
    m_num[18]->setValue(rate);
}

// Model to the controls

void FrmJitenShusei::FillKanteishiRows(const ClsTTRJyokyo& rec)
{
    const qint32 n = m_model->KanteishiCnt(rec);
    m_grid[Kanteishi]->setMaxRows(n);
    for (qint32 i = 1; i <= n; ++i) {
        const QString start = m_model->StartYYMMKanteishi(rec, i);
        const QString end = m_model->EndYYMMKanteishi(rec, i);
        ClaSpread& s = m_spd[Kanteishi];
        // Columns 1 and 2 keep the plain start and end that are sent to the model and saved;
        // columns 3 and 4 are only their formatted form for reading.
        s.CellValue(1, i, Variant(start));
        s.CellValue(2, i, Variant(end));
        s.CellValue(3, i, Variant(MduTBL::FormatWareki(start)));
        s.CellValue(4, i, Variant(MduTBL::FormatWareki(end)));
        s.CellValue(5, i, Variant(0.0));
    }
}

void FrmJitenShusei::ModelJitenKbn(const ClsTTRJyokyo& rec)
{
    if (isOpen(rec))
        FillKanteishiRows(rec);
}

void FrmJitenShusei::ModelPeriodRates(int g, const ClsTTRJyokyo& rec)
{
    if (!isOpen(rec))
        return;
    const qint32 n = g == Kouji ? m_model->KoujiCnt(rec) : m_model->KijunCnt(rec);
    // The model's count and the grid's rows can differ, so the loop stops at the smaller.
    for (qint32 i = 1; i <= qMin(n, m_grid[g]->maxRows()); ++i) {
        // A period without a price shows a blank rate rather than a figure, and that blank is
        // saved as 0.
        if (numberOf(m_spd[g].CellValue(3, i)) == 0) {
            m_grid[g]->setText(4, i, QString());
            continue;
        }
        const QString start = m_grid[g]->text(1, i);
        m_spd[g].CellValue(4, i, Variant(g == Kouji ? m_model->KoujiHendo(rec, start) : m_model->KijunHendo(rec, start)));
    }
}

void FrmJitenShusei::ModelTotal(int g, const ClsTTRJyokyo& rec)
{
    // Unlike the period events, totals are also ignored during a load, so they do not replace what
    // is being filled in.
    if (Loading() || !isOpen(rec))
        return;
    switch (g) {
    case Kouji:
        m_txt[19]->setText(m_model->KoujiBun(rec));
        m_num[8]->setValue(Variant(m_model->KoujiTotalHendo(rec)));
        break;
    case Kijun:
        m_txt[20]->setText(m_model->KijunBun(rec));
        m_num[9]->setValue(Variant(m_model->KijunTotalHendo(rec)));
        break;
    default:
        m_txt[21]->setText(m_model->KanteishiBun(rec));
        m_num[14]->setValue(Variant(m_model->KanteishiTotalHendo(rec)));
        break;
    }
}

// Saving

bool FrmJitenShusei::WriteRegion(qint32 code)
{
    ClsTTRJyokyo rec;
    if (!ReadJyokyo(code, rec))
        return true; // a neighbourhood that has gone is not written
    bool written = false;
    {
        // The inner block ends the transaction before the warning is shown. The three steps stop
        // at the first failure, and without the commit none of them is meant to last.
        dao::Transaction work(cardDb());
        written = SaveRegionSettings(rec) && SaveCalcRows(rec) && m_model->SaveData(true);
        if (written)
            work.commit();
    }
    if (!written)
        Warn(QStringLiteral("ﾃﾞｰﾀの書き込みに失敗しました。") + Conventions::CrLf);
    return written;
}

bool FrmJitenShusei::SaveRegionSettings(ClsTTRJyokyo& rec)
{
    for (const auto& [index, column] : JitenColumns::kTexts)
        rec.COLDATA(QString::fromLatin1(column), m_txt[index]->text());
    // An emptied number box is saved as 0.
    for (const auto& [index, column] : JitenColumns::kNumbers)
        rec.COLDATA(QString::fromLatin1(column), MduMain::NullToZero(m_num[index]->value()));
    takeOptions(rec);
    if (const int method = m_saiyoGroup->checkedId(); method >= 0) {
        // The copy follows the loops above so that it takes the figure now shown, where they have
        // set that column, and not the stored one.
        rec.COLDATA(QStringLiteral("F_HENDO_NINTEI"), rec.Cell(QString::fromLatin1(JitenColumns::kSaiyo[method].second)).Copy());
        rec.COLDATA(QStringLiteral("F_SAIYO"), method + 1);
    } // none chosen: the method stays as stored
    for (int i = 0; i < 8; ++i)
        rec.COLDATA(QStringLiteral("F_JITENSHUSEI_PRINT0%1").arg(i + 1), m_chkPrint[i]->isChecked() ? 1 : 0);
    rec.COLDATA(QStringLiteral("F_JITENSHUSEI_PRINT07-1"), m_chkPrintHendo->isChecked() ? 1 : 0);
    // If a stored 5 was shown as unticked and the box is still unticked, the column is not touched
    // and stays 5; ticking it writes 1. With nothing kept, the box is written every time.
    for (const int g : {Kouji, Kijun})
        if (!m_ritsuKept[g] || *m_ritsuKept[g] != m_chkRitsu[g]->isChecked())
            rec.COLDATA(g == Kouji ? QStringLiteral("F_HENDO_CHK_KOUJI") : QStringLiteral("F_HENDO_CHK_KIJUN"),
                        m_chkRitsu[g]->isChecked() ? 1 : 0);
    return rec.UpdateRec(cardDb());
}

bool FrmJitenShusei::SaveCalcRows(const ClsTTRJyokyo& rec)
{
    dao::Database& db = cardDb();
    const StoredCopy jyokyo = rec.Cell(QStringLiteral("F_CODE")).Copy();
    ClsTTRJitenShuseiCalc row;
    row.COLDATA(QStringLiteral("F_JYOKYO_CODE"), jyokyo);
    // All the neighbourhood's period rows are removed and written anew, so periods no longer in a
    // grid leave nothing behind. This relies on the transaction opened in WriteRegion.
    if (!row.DeleteParentCode(db))
        return false;
    const int jitenKbn = m_optJitenKbn[1]->isChecked() ? 1 : 0;
    for (int g : {Kouji, Kijun, Kanteishi}) {
        ClaSpread& s = m_spd[g];
        for (int r = 1; r <= m_grid[g]->maxRows(); ++r) {
            // The same row object serves every grid, so it is cleared to keep one row's F_TO or
            // F_HENDO2 out of the next; the parent code must then be set again.
            row.Clear();
            row.COLDATA(QStringLiteral("F_JYOKYO_CODE"), jyokyo);
            row.COLDATA(QStringLiteral("F_KBN"), g);
            // Only appraiser rows depend on the interval choice; published and base rows carry 0.
            row.COLDATA(QStringLiteral("F_JITEN_KBN"), g == Kanteishi ? jitenKbn : 0);
            row.COLDATA(QStringLiteral("F_ROW"), r);
            row.COLDATA(QStringLiteral("F_FROM"), m_grid[g]->text(1, r));
            if (g == Kanteishi) {
                row.COLDATA(QStringLiteral("F_TO"), m_grid[g]->text(2, r));
                row.COLDATA(QStringLiteral("F_HENDO"), numberOf(s.CellValue(5, r)));
            } else {
                // F_HENDO changes meaning with F_KBN: it is the annual rate in appraiser rows but
                // the price here, where the rate goes to F_HENDO2.
                row.COLDATA(QStringLiteral("F_HENDO"), numberOf(s.CellValue(3, r)));
                row.COLDATA(QStringLiteral("F_HENDO2"), numberOf(s.CellValue(4, r)));
            }
            insertNewRow(db, row);
        }
    }
    return true;
}

void FrmJitenShusei::PrintPages(ClsRpt_CoRpt& rpt, qint32 ePrintMode)
{
    // A model of its own, loaded after the save: the sheets show what is stored.
    ClsJitenShusei model;
    model.DBPath(Folder());
    model.LoadData();
    ClsTTRJyokyo rec;
    // A selected neighbourhood that cannot be read is passed over, and the others still print.
    for (qint32 code : SelectedCodes())
        if (ReadJyokyo(code, rec))
            rpt.Print07(model, rec, ePrintMode);
}
