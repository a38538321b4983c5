/*
 * Moves values between record objects, texts and database fields by each column's declared type.
 * TypeCodeOf turns the schema's type name into the field type that clearing, text conversion and
 * table synchronising branch on. FieldValueToCol and ColValueToField are the two directions of one
 * rule set for blanks, so a change to one usually needs its counterpart in the other. Several
 * other routines only forward to the record's own methods.
 */
#include "records/MduClsTSub.h"
#include "records/RecordAccess.h"

#include "foundation/MduMain.h"
#include "foundation/StoredNumber.h"
#include "records/ColumnTable.h"
#include "records/RecordBase.h"

#include <QHash>
#include <QSet>
#include <cmath>

namespace MduClsTSub {

namespace {
// Blank covers three states: Null, a Variant never set, and an empty text.
bool isBlank(const Variant& v)
{
    const QString* text = v.stringIf();
    return v.isNull() || v.isEmpty() || (text && text->isEmpty());
}

// This and the two blanks below are static because the converters return references, which must
// outlive the call.
const Variant& emptyText()
{
    static const Variant blank{QString()};
    return blank;
}

const Variant& zero()
{
    static const Variant blank{std::int16_t(0)};
    return blank;
}

const Variant& noFigure()
{
    static const Variant none = Variant::null();
    return none;
}

// A key the record does not hold gives "", which TypeCodeOf turns into None, so callers need no
// check of their own.
QString typeNameAt(const RecordBase& obj, const Variant& key)
{
    return obj.CheckIndex(key) ? obj.ColType(key) : QString();
}
}

// The name must match exactly, case included: "Long" is found, "long" gives None.
dao::FieldType TypeCodeOf(const QString& typeName)
{
    using dao::FieldType;
    static const QHash<QString, FieldType> codes{
        {QStringLiteral("Boolean"), FieldType::Boolean}, {QStringLiteral("Byte"), FieldType::Byte},
        {QStringLiteral("Integer"), FieldType::Integer}, {QStringLiteral("Long"), FieldType::Long},
        {QStringLiteral("Currency"), FieldType::Currency}, {QStringLiteral("Single"), FieldType::Single},
        {QStringLiteral("Double"), FieldType::Double},   {QStringLiteral("Date"), FieldType::Date},
        {QStringLiteral("String"), FieldType::Text},     {QStringLiteral("Memo"), FieldType::Memo},
    };
    return codes.value(typeName, FieldType::None);
}

// The result may refer to the argument itself, so it must not be kept longer than that value. The
// order of the tests decides: Null in a figure or code column is returned before the rule that
// makes it 0. An empty text gets no such exception: "" in a figure column becomes 0.
const Variant& FieldValueToCol(const ColInfo& col, const Variant& value)
{
    if (col.text)
        return value.isNull() ? emptyText() : value;
    // a code left Null is read as its default, named (StoredValue::Code), not as 0
    if ((col.figure || col.kind == ColumnKind::Code) && value.isNull())
        return value;
    if (value.isNull() || (value.isString() && value.stringIf()->isEmpty()))
        return zero();
    return value;
}

const Variant& ColValueToField(const ColInfo& col, const Variant& value)
{
    // Text is settled first, so the number rules below never see it.
    if (col.text)
        return value.isNull() ? emptyText() : value;
    // a result not computed (NaN, infinite, past the money range) is stored as none, never kept stale
    if (col.figure && (value.isNull() || (value.isNumber() && !StoredNumber::Holds(value.toDouble()))))
        return noFigure();
    // a code read back Null is written back Null: what it means stays, named where it is read
    if (col.kind == ColumnKind::Code && value.isNull())
        return value;
    // What is left and blank becomes 0, including an unset value or "" in a figure or code column,
    // since only Null was let through above.
    return isBlank(value) ? zero() : value;
}

// Dates are cleared to 0 like the numbers. A column whose type name is unknown keeps its value.
void ClearCols(RecordBase& obj)
{
    for (qint32 i = 1; i <= obj.ItemCount(); ++i) {
        const QString type = obj.ColType(i);
        const dao::FieldType code = TypeCodeOf(type);
        if (code == dao::FieldType::Boolean)
            obj.COLDATA(i, Variant(false));
        else if (code == dao::FieldType::Text || code == dao::FieldType::Memo)
            obj.COLDATA(i, Variant(QString()));
        else if (code != dao::FieldType::None)
            obj.COLDATA(i, Variant(std::int16_t(0)));
    }
}

qint32 GetColIndex(const RecordBase& obj, const Variant& key) { return obj.resolveKey(key); }

qint32 ColIndexFromName(const RecordBase& obj, const QString& name) { return obj.ColIndex(name); }

dao::FieldType GetColTypeDB(const RecordBase& obj, const Variant& key) { return TypeCodeOf(typeNameAt(obj, key)); }

// Copies by column number, so both records need the same column order; numbers the source does not
// have are skipped and the destination keeps its values there.
void CopyDataCore(const RecordBase& source, RecordBase& destination)
{
    // The flag is off during the copy and then returns to what the caller had set, which may
    // already have been off.
    const bool dirty = destination.DirtyEvent();
    destination.DirtyEvent(false);
    for (qint32 i = 1; i <= destination.ItemCount(); ++i) {
        if (source.CheckIndex(i))
            destination.COLDATA(i, RecordAccess::Value(source, i));
    }
    destination.DirtyEvent(dirty);
}

// Copies by name, so the layouts may differ: a field at column 2 of the source and column 5 of the
// destination still arrives. Fields the destination lacks are passed over.
void CopyDataETCCore(RecordBase& source, RecordBase& destination)
{
    const bool dirty = destination.DirtyEvent();
    destination.DirtyEvent(false);
    for (qint32 i = 1; i <= source.ItemCount(); ++i) {
        const QString name = source.ColName(i);
        if (destination.CheckIndex(name))
            destination.COLDATA(name, RecordAccess::Value(source, i));
    }
    destination.DirtyEvent(dirty);
}

bool RsToObjCore(dao::Recordset& rs, RecordBase& obj) { return obj.RsToObj(rs); }

bool ObjToRsCore(dao::Recordset& rs, RecordBase& obj) { return obj.ObjToRs(rs); }

dao::FieldDef FieldDefOf(const RecordBase& obj, qint32 column)
{
    dao::FieldDef field;
    field.name = obj.ColName(column);
    field.type = obj.ColTypeDB(column);
    switch (field.type) {
    case dao::FieldType::Text:
        field.size = obj.FieldDBLength(column);
        field.allowZeroLength = true;
        break;
    case dao::FieldType::Memo:
        field.allowZeroLength = true;
        break;
    // Boolean, Byte and Date are not listed here and get no default value.
    case dao::FieldType::Integer: case dao::FieldType::Long: case dao::FieldType::Currency:
    case dao::FieldType::Single: case dao::FieldType::Double:
        field.defaultValue = QStringLiteral("0");
        break;
    default:
        break;
    }
    return field;
}

// Adds the columns the stored table lacks; existing ones are neither changed nor removed. False
// means the field list could not be read. True does not promise that every column or index was
// added, as those failures are swallowed.
bool SynchroTableCore(dao::Database& db, RecordBase& obj)
{
    QList<dao::FieldDef> existing;
    try {
        existing = db.fields(obj.TableName());
    } catch (const VbError& e) {
        MduMain::ShowErrMsg(e);
        return false;
    }
    QSet<QString> present;
    for (const auto& f : existing)
        present.insert(f.name);
    for (qint32 i = 1; i <= obj.ItemCount(); ++i) {
        const QString name = obj.ColName(i);
        if (present.contains(name))
            continue;
        // Caught per column, so that one refused field does not keep the later ones from being
        // added.
        try {
            db.appendField(obj.TableName(), FieldDefOf(obj, obj.ColIndex(name)));
        } catch (const std::exception&) {
        }
    }
    // Runs after the columns are added, because an index may name one of them.
    try {
        obj.EnsureIndexes(db);
    } catch (const std::exception&) {
    }
    return true;
}

// The flag is cleared on entry, so it speaks for this call alone. A column of unknown type gives
// an unset value without raising the flag.
Variant TextToColValue(const RecordBase& obj, const QString& text, qint32 column, bool& error)
{
    error = false;
    const QString type = typeNameAt(obj, column);
    const dao::FieldType code = TypeCodeOf(type);
    using dao::FieldType;
    try {
        const Variant v(text);
        switch (code) {
        case FieldType::Boolean: return Variant(v.toBool());
        case FieldType::Byte: return Variant(v.toByte());
        case FieldType::Integer: return Variant(v.toInteger());
        case FieldType::Long: return Variant(v.toLong());
        case FieldType::Currency: return Variant(v.toCurrency());
        case FieldType::Single: return Variant(v.toSingle());
        case FieldType::Double: return Variant(v.toDouble());
        case FieldType::Date: return Variant(v.toDate());
        case FieldType::Text: case FieldType::Memo: return v;
        case FieldType::None: return Variant();
        }
        return Variant();
    } catch (const VbError&) {
        // Only the conversions above can bring control here; a Boolean column gets False, any
        // other the number 0.
        error = true;
        if (code == FieldType::Boolean)
            return Variant(false);
        return Variant(std::int16_t(0));
    }
}

} // namespace MduClsTSub
