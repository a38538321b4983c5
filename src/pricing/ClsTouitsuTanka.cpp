/*
 * Prices each loaded land twice, at its own unit price and at the unified one, and sums both into
 * shared totals. SetData replaces the lands and TouitsuTanka replaces the unified price; both end
 * in CalcKakaku, which refills the per-land prices and the totals that the getters return. The
 * database must be set before SetData.
 */
#include "pricing/ClsTouitsuTanka.h"

#include "foundation/MduMain.h"
#include "foundation/StoredNumber.h"
#include "platform/VbError.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRTaisho.h"
#include "records/TableRows.h"

#include <cmath>

namespace {

double number(const ClsTTRTaisho& rec, const char* column)
{
    return rec.Cell(QString::fromLatin1(column)).Number();
}

// Rounded by the mode; a value that is no figure is none, NaN, for a page to print blank: the NaN
// it carries (why it has none), or OutOfRange for one past the money range.
double rounded(double value, std::int16_t mode, std::int16_t digits)
{
    const std::optional<double> figure = StoredNumber::Figure(Variant(value));
    if (figure)
        return MduMain::RoundValue(*figure, mode, digits);
    return std::isnan(value) ? value : StoredNumber::OutOfRange();
}

// Truncated toward zero to whole yen.
double wholeYen(double value)
{
    return rounded(value, 2, 0);
}

} // namespace

// Constructor and destructor are defined here because the unique_ptr members need the complete
// record types, which the header only forward-declares.
ClsTouitsuTanka::ClsTouitsuTanka() = default;
ClsTouitsuTanka::~ClsTouitsuTanka() = default;

void ClsTouitsuTanka::SetData(ClsTTRJyokyo& obTFmtJyokyo, const QString& szChimoku)
{
    // The old lands go before the database check, so a call that throws leaves no lands, while the
    // totals of the last computation remain.
    Clear();
    if (!m_db)
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    m_jyokyo = std::make_unique<ClsTTRJyokyo>();
    m_jyokyo->CopyData(obTFmtJyokyo);
    // A neighbourhood code that is no whole number is searched as -1.
    ColumnValues match{{QStringLiteral("F_JYOKYO_CODE"), obTFmtJyokyo.Cell(QStringLiteral("F_CODE")).Whole().value.value_or(-1)}};
    if (!szChimoku.isEmpty())
        match.append({QStringLiteral("F_CHIMOKU"), szChimoku});
    // One scratch record receives each row in turn, so every land keeps its own copy.
    ClsTTRTaisho scratch;
    forEachRow(*m_db, scratch, match, {QStringLiteral("F_GYO")}, [&] {
        auto copy = std::make_unique<ClsTTRTaisho>();
        copy->CopyData(scratch);
        m_lands.push_back({std::move(copy)});
    });
    CalcKakaku();
}

void ClsTouitsuTanka::Clear()
{
    m_jyokyo.reset();
    m_lands.clear();
}

void ClsTouitsuTanka::TouitsuTanka(qint32 lnTouitsuTanka)
{
    m_touitsuTanka = lnTouitsuTanka;
    CalcKakaku();
}

void ClsTouitsuTanka::CalcKakaku()
{
    // Sums build up in locals: a listener reading the totals during the per-land events still gets
    // the previous computation's.
    double mae = 0;
    double ato = 0;
    double chiseki = 0;
    for (qint32 i = 1; i <= TaishoCnt(); ++i) {
        Land& l = m_lands[static_cast<size_t>(i - 1)];
        const double area = number(*l.record, "F_CHISEKI");
        l.mae = wholeYen(number(*l.record, "F_BAISHU_KAKAKU") * area);
        emit ChangeData(QStringLiteral("F_MAEKAKAKU"), i);
        mae += l.mae;
        l.ato = wholeYen(m_touitsuTanka * area);
        emit ChangeData(QStringLiteral("F_ATOKAKAKU"), i);
        ato += l.ato;
        chiseki += area;
    }
    m_totalAto = ato;
    m_totalChiseki = chiseki;
    m_totalMae = mae;
    // Areas 100 and 300 at 50000 and 30000 give 14000000 / 400 = 35000. No area gives 0, while a
    // NaN area passes the test and makes the average NaN.
    m_aveTanka = chiseki != 0 ? wholeYen(mae / chiseki) : 0;
    m_wariai = mae != 0 ? rounded(ato / mae * 100, 2, -1) : 0;
    for (const char* name : {"F_TOTAL_MAEKAKAKU", "F_TOTAL_ATOKAKAKU", "F_TOTAL_CHISEKI", "F_AVE_KAKAKU", "F_WARIAI"})
        emit ChangeData(QString::fromLatin1(name), 0);
}

const ClsTouitsuTanka::Land* ClsTouitsuTanka::land(qint32 lnIndex) const
{
    // Positions are 1-based. The pointer returned holds only until the lands are next cleared or
    // loaded.
    if (lnIndex < 1 || lnIndex > TaishoCnt())
        return nullptr;
    return &m_lands[static_cast<size_t>(lnIndex - 1)];
}

std::optional<StoredCell> ClsTouitsuTanka::COLDATA(qint32 lnIndex, const QString& szFieldName) const
{
    const Land* l = land(lnIndex);
    return l ? std::optional(l->record->Cell(szFieldName)) : std::nullopt;
}

std::optional<StoredCell> ClsTouitsuTanka::JyokyoColData(const QString& szFieldName) const
{
    return m_jyokyo ? std::optional(m_jyokyo->Cell(szFieldName)) : std::nullopt;
}

double ClsTouitsuTanka::MaeKakaku(qint32 lnIndex) const
{
    const Land* l = land(lnIndex);
    return l ? l->mae : 0;
}

double ClsTouitsuTanka::AtoKakaku(qint32 lnIndex) const
{
    const Land* l = land(lnIndex);
    return l ? l->ato : 0;
}
