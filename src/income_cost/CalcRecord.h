#pragma once
// The calculator of a record class: storing a column through COLDATA (let) runs the rules its
// dependency table gives for that field; each rule stores its result through COLDATA again (so
// chains continue) and then raises ChangeData with the result's name, so the deepest result is
// announced first. When the rules run and what a store announces are settings of the table.
// A rule whose arithmetic fails (an overflow, a division by zero, an operand without a value)
// stores Null as its result: the field is not computed, and neither is any result made from it.
// The computed columns are figure columns of the record's table: the save stores that Null as
// NULL and a read gives it back.
#include "income_cost/DependencyTable.h"
#include "income_cost/Formulas.h"
#include "records/RecordBase.h"
#include "records/StoredRows.h"

#include <QObject>

class CalcRecord : public QObject {
    Q_OBJECT
public:
    // The record's columns: COLDATA (let) through the calculator, Clear, the column names.
    RecordBase& Record() { return row(); }
    const RecordBase& Record() const { return row(); }
    // Loads the row of the neighbourhood F_JYOKYO_CODE; False when none. An error of the
    // database reaches the caller.
    virtual bool ReadNeighbourhood(dao::Database& obDB) = 0;
    // Writes the row as the sheet of neighbourhood jyokyoCode: over that neighbourhood's
    // stored row, whose F_CODE it takes (so no other row is rewritten), or as a new row.
    // False on any error.
    virtual bool WriteNeighbourhood(dao::Database& obDB, qint32 jyokyoCode) = 0;

    // The fields the rules compute that hold no figure (IsUncomputed), in column order: the
    // recalculation could not compute them. Empty while every result holds one.
    QStringList Uncomputed();
    // Why such a field holds no figure, in the words of UncomputedReason.
    QString WhyUncomputed(const QString& field) const;
    // The prices, and the computed expenses, costs and areas, the row holds below 0, in table order.
    QStringList NegativePrices() const { return m_table->negativePrices(row()); }
    // The totals the user typed over their parts (DependencyTable::typedTotals).
    QVector<DependencyTable::TypedTotal> TypedTotals() const { return m_table->typedTotals(row()); }
    // Whether the field is a price of the sheet.
    bool IsPrice(const QString& field) const { return m_table->prices().contains(field); }

signals:
    void ChangeData(const QString& szFieldName);

protected:
    const DependencyTable& Table() const { return *m_table; }
    // Switches the calculator: while off, COLDATA (let) only stores. Public in the classes that have it.
    void CalcEnable(bool bCalcEnable) { m_calcEnable = bCalcEnable; }

    // The rules of data/income_cost/<dependencies>.tsv with the table's formulas and the class's own.
    explicit CalcRecord(const QString& dependencies, FormulaSet own = {});

    virtual RecordBase& row() = 0;
    virtual const RecordBase& row() const = 0;

    // COLDATA (let): stores and recomputes as the table says; every error inside is ignored.
    // A result the rule cannot compute is stored as Null (no figure) and announced.
    void let(const Variant& key, const Variant& vData);
    // Runs the rules the field triggers, in table order; an error ends them and reaches the caller.
    void RecalcField(const QString& field);
    // Stores without any recalculation.
    void StoreNoCalc(const QString& field, const Variant& value);
    // Stores Null into a computed field, recomputes what is made from it and announces it; where
    // only a change recomputes, a field holding Null already is only announced.
    void StoreUncomputed(const QString& field);
    // Whether a computed field holds no figure: no value, or one no conversion takes (a text
    // stored there) or past the money range.
    bool IsUncomputed(const QString& field);

    // The shared clearing (0 or the empty text by type, through COLDATA), then the table's defaults.
    void clearRow();

private:
    void runRule(const DependencyRule& rule);
    // The rule's rounded result from the present values; raises where no figure comes out.
    std::optional<Variant> evaluate(const DependencyRule& rule) const;

    std::shared_ptr<const DependencyTable> m_table;
    FormulaSet m_formulas;
    bool m_calcEnable = true;
};

// A record class of the card database with the calculator: the class's columns and table
// operations, COLDATA (let) and Clear going through the calculator.
template <class Row>
class Calculating : public CalcRecord, public Row {
public:
    using Row::COLDATA;
    void COLDATA(const Variant& vIndexOrString, const Variant& vData) override { let(vIndexOrString, vData); }
    void Clear() override { clearRow(); }

    using RecordBase::ReadPrimary;
    using RecordBase::InsertRec;
    using RecordBase::UpdateRec;
    using RecordBase::DeletePrimary;
    // Loads the row of the object's neighbourhood F_JYOKYO_CODE; False when none, or on any error.
    bool ReadOtherKey(dao::Database& obDB)
    {
        return RecordBase::guarded([&] { return ReadNeighbourhood(obDB); });
    }
    bool ReadNeighbourhood(dao::Database& obDB) override
    {
        return this->readByColumns(obDB, {QStringLiteral("F_JYOKYO_CODE")});
    }
    bool WriteNeighbourhood(dao::Database& obDB, qint32 jyokyoCode) override
    {
        return RecordBase::guarded([&] {
            StoreNoCalc(QStringLiteral("F_JYOKYO_CODE"), Variant(jyokyoCode));
            bool isNew = false;
            {
                const dao::RecordsetPtr stored = this->openByColumns(obDB, {QStringLiteral("F_JYOKYO_CODE")});
                isNew = stored->eof();
                if (!isNew)
                    this->RecordBase::COLDATA(QStringLiteral("F_CODE"),
                                              StoredRows(*stored, {this->TableName()}).Cell(QStringLiteral("F_CODE")).Copy());
            }
            return isNew ? RecordBase::InsertRec(obDB) : RecordBase::UpdateRec(obDB);
        });
    }

protected:
    template <typename... RowArgs>
    explicit Calculating(const QString& dependencies, FormulaSet own, RowArgs&&... rowArgs)
        : CalcRecord(dependencies, std::move(own)), Row(std::forward<RowArgs>(rowArgs)...)
    {
    }

    RecordBase& row() override { return *this; }
    const RecordBase& row() const override { return *this; }
};
