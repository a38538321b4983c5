#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

class RecordBase;

// One rule of a calculating record: when a trigger field is stored, the formula computes the
// result from the operands, the result is rounded, stored and announced. An action rule
// (result "-") stores and announces what it computes itself.
struct DependencyRule {
    QString result;      // empty for an action
    QString formula;
    QStringList operands; // field names, number literals; a leading "-" negates
    QString rounding;
    QStringList triggers; // "*": every field
};

// The recalculation rules of one record class, read once from data/income_cost/<name>.tsv:
// settings lines ("@fire changed|always", "@arith double|fixed", "@announce stored",
// "@gate dirty", "@clear field=value,… n-range", "@computes field operand,… n-range adds|takes" (a
// field an action or the sheet's adoption computes: the sum of the operands, or one of them taken
// as it is or in a ratio), "@prices field,… n-range"),
// then one rule a line in the order the rules
// run. "{n}" in a name stands for each number of the line's range ("1-7").
class DependencyTable {
public:
    enum class Arith { Double, Fixed };

    // The table of that name; raises VbError when the program carries none or it is malformed.
    static std::shared_ptr<const DependencyTable> of(const QString& name);

    // Only a store that changes the value recomputes (else every store does).
    bool onChangeOnly() const { return m_onChangeOnly; }
    Arith arith() const { return m_arith; }
    // Every store announces its own column as well, while the calculator is on.
    bool announcesStored() const { return m_announcesStored; }
    // The rules run only while the record's DirtyEvent is on.
    bool gatedByDirtyEvent() const { return m_gatedByDirtyEvent; }
    // The stores that follow the shared clearing, in order.
    const QVector<std::pair<QString, qint16>>& clearValues() const { return m_clear; }
    const QVector<DependencyRule>& rules() const { return m_rules; }
    // Whether a rule computes the field (a rule's result, or a field "@computes" names that an
    // action or the sheet's adoption computes); the fields, in table order. Their columns are the
    // figure columns of the record's table.
    bool computes(const QString& field) const { return m_computed.contains(field); }
    const QStringList& computed() const { return m_computed; }
    // The prices among the computed fields, in table order.
    const QStringList& prices() const { return m_prices; }
    // The prices and the computed expenses, costs, rents and areas (their columns never negative) the row
    // holds below 0, in table order: none of them can be negative, so the screen and the page
    // name each.
    QStringList negativePrices(const RecordBase& row) const;
    // What a field an action or the sheet's adoption computes is computed from (no operands for
    // another field), and whether it adds them.
    struct ActionSource {
        QStringList operands;
        bool adds = false;
    };
    ActionSource restsOn(const QString& field) const;
    // The rules a stored field triggers, in table order.
    QVector<const DependencyRule*> rulesFor(const QString& field) const;
    // The rule whose result the field is; none for an input or a field an action computes.
    const DependencyRule* ruleOf(const QString& result) const;
    // A total the user typed over its parts: each result of a sum of columns whose stored figure
    // is not the sum of its stored parts, with that sum; none where a part has no figure or they agree.
    struct TypedTotal {
        QString field;
        double typed = 0;
        double parts = 0;
    };
    QVector<TypedTotal> typedTotals(const RecordBase& row) const;
    // Whether a row of the table's record class holds only what a new sheet holds (each column
    // but the keys F_CODE and F_JYOKYO_CODE empty, 0 or its cleared default): a sheet opened
    // and left with nothing entered.
    bool holdsNothingEntered(const RecordBase& row) const;

private:
    static std::shared_ptr<const DependencyTable> parse(const QString& name, const QByteArray& tsv);

    bool m_onChangeOnly = false;
    Arith m_arith = Arith::Double;
    bool m_announcesStored = false;
    bool m_gatedByDirtyEvent = false;
    QVector<std::pair<QString, qint16>> m_clear;
    QVector<DependencyRule> m_rules;
    QHash<QString, QVector<int>> m_byTrigger;
    QVector<int> m_anyField;
    QStringList m_computed;
    QHash<QString, ActionSource> m_restsOn;
    QStringList m_prices;
};
