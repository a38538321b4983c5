/*
 * Keeps computed fields in step with their inputs by recursion: let writes a cell and passes its
 * name to RecalcField, which runs the matching rules, and runRule stores each result through let
 * again. The recursion ends at a field that triggers no rule or, where only changes count, at a
 * value that stays the same. A failed calculation travels the same path as a Null. StoreNoCalc is
 * the way around all this.
 */
#include "income_cost/CalcRecord.h"

#include "foundation/StoredNumber.h"
#include "income_cost/UncomputedReason.h"
#include "platform/VbError.h"
#include "records/MduClsTSub.h"

#include <cmath>

CalcRecord::CalcRecord(const QString& dependencies, FormulaSet own)
    : m_table(DependencyTable::of(dependencies)),
      m_formulas(m_table->arith() == DependencyTable::Arith::Fixed ? Formulas::fixedSet() : Formulas::doubleSet())
{
    // The class's own formulas must be in the set before the check below, since rules may name
    // them.
    m_formulas.insert(own);
    // Checking every rule here lets evaluate dereference its formula lookup without testing it.
    for (const DependencyRule& rule : m_table->rules()) {
        if (!m_formulas.contains(rule.formula) || !Formulas::isRounding(rule.rounding))
            throw VbError(VbError::SubscriptOutOfRange,
                          QStringLiteral("rule table %1: unknown formula or rounding of %2").arg(dependencies, rule.result));
    }
}

void CalcRecord::let(const Variant& key, const Variant& vData)
{
    RecordBase& r = row();
    const qint32 index = r.resolveKey(key);
    // A key that matches no column is dropped silently, with no store and no signal.
    if (index < 1 || index > r.ItemCount())
        return;
    const QString field = r.ColName(index);
    // Compared before the store, since afterwards the cell would already hold the new value.
    const bool changed = r.Cell(index).Differs(vData);
    // The qualified call skips the virtual COLDATA, which in Calculating leads back here and would
    // recurse without end.
    r.RecordBase::COLDATA(index, vData);
    if (!m_calcEnable)
        return;
    if (changed || !m_table->onChangeOnly()) {
        try {
            RecalcField(field);
        } catch (const std::exception&) {
            // the recalculation stops where it failed; what it stored so far stays
        }
    }
    if (m_table->announcesStored())
        emit ChangeData(field);
}

void CalcRecord::RecalcField(const QString& field)
{
    if (m_table->gatedByDirtyEvent() && !row().DirtyEvent())
        return;
    for (const DependencyRule* rule : m_table->rulesFor(field))
        runRule(*rule);
}

// An empty optional means that there is nothing to store, as for a formula that does its own
// storing; it is passed on before any rounding.
std::optional<Variant> CalcRecord::evaluate(const DependencyRule& rule) const
{
    const std::optional<Variant> value = (*m_formulas.constFind(rule.formula))(FormulaArgs(Record(), rule.operands));
    if (!value)
        return value;
    Variant result = Formulas::rounded(rule.rounding, *value);
    if (result.isNumber() && !StoredNumber::Holds(result.toDouble()))
        throw VbError(VbError::Overflow); // past the money range: no figure
    return result;
}

void CalcRecord::runRule(const DependencyRule& rule)
{
    std::optional<Variant> value;
    try {
        value = evaluate(rule);
    } catch (const std::exception&) {
        // A rule without a result field has nowhere to put a Null, so its error goes up and ends
        // the remaining rules.
        if (rule.result.isEmpty())
            throw; // an action stops the recalculation
        StoreUncomputed(rule.result); // no figure, never a stale one
        return;
    }
    if (!value)
        return;
    // The store runs the dependent rules before the signal: if A gives B and B gives C, C is
    // announced before B.
    let(rule.result, *value);
    emit ChangeData(rule.result);
}

void CalcRecord::StoreUncomputed(const QString& field)
{
    // Unchanged where only a change recomputes: nothing to store again (a rule run by every store
    // would run again). Announced in every table, as any result a rule gives is.
    if (!m_table->onChangeOnly() || !row().Cell(field).IsNull())
        let(field, Variant::null());
    emit ChangeData(field);
}

bool CalcRecord::IsUncomputed(const QString& field)
{
    // A Null in a plain input column does not count as uncomputed.
    if (!m_table->computes(field))
        return false;
    return row().Cell(field).IsNull() || !std::isfinite(row().Cell(field).Number());
}

QString CalcRecord::WhyUncomputed(const QString& field) const
{
    return UncomputedReason::words(UncomputedReason::of(*m_table, m_formulas, row(), field));
}

QStringList CalcRecord::Uncomputed()
{
    QStringList fields;
    RecordBase& r = row();
    for (qint32 i = 1; i <= r.ItemCount(); ++i) {
        if (const QString field = r.ColName(i); IsUncomputed(field))
            fields << field;
    }
    return fields;
}

void CalcRecord::StoreNoCalc(const QString& field, const Variant& value)
{
    row().RecordBase::COLDATA(field, value);
}

void CalcRecord::clearRow()
{
    MduClsTSub::ClearCols(row());
    // The defaults come after the general clearing, which would otherwise overwrite them.
    for (const auto& [field, value] : m_table->clearValues())
        row().COLDATA(field, Variant(value));
}
