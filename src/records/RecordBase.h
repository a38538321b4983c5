#pragma once
// The shared shape of every record class: one row of one table held as a 1-based array of
// columns, moved between the object, a recordset and a line of a text file. A class is
// its column list (data/columns/<table>.tsv) plus the members it adds for its own table.
#include "platform/RecentByText.h"
#include "platform/database/Dao.h"
#include "records/ColumnTable.h"
#include "records/StoredCell.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class ClsTextFile;

class RecordBase {
public:
    virtual ~RecordBase();
    RecordBase(const RecordBase&) = delete;
    RecordBase& operator=(const RecordBase&) = delete;

    // Text members (forwarded to the object's reader, created on first use).
    bool ReadOpenText(const QString& szPath);
    bool WriteOpenText(const QString& szPath, bool bOpenOutPut);
    void CloseText();
    qint16 FileRead();
    qint16 FileReadEx(bool bSkipFlg);
    bool FileWrite();

    bool RsToObj(dao::Recordset& obRs);
    // The same from a row Database::readRows hands.
    void RowToObj(const dao::FieldPlaces& fields, const Variant* row) { readFields(placesIn(fields), row); }
    bool ObjToRs(dao::Recordset& obRs);
    // The same into a row about to be added.
    bool ObjToRow(dao::NewRow& obRow);
    bool CheckIndex(const Variant& vIndexOrString) const;
    virtual void Clear(); // a class with defaults of its own overrides it
    void CheckClass() {}
    bool SynchroTable(dao::Database& obDB);
    // The indexes the table has besides "PrimaryKey", for the lookups of its class that must
    // not scan the table: made with the table, and added to a table that lacks one.
    virtual QList<dao::IndexDef> indexes() const { return {}; }
    // Adds each of indexes() that the table lacks (no index on exactly its columns); engine
    // errors reach the caller.
    void EnsureIndexes(dao::Database& obDB) const;
    void CopyData(const RecordBase& obTFmt);
    void CopyDataETC(RecordBase& obTFmt);
    virtual QString ColTitle(const Variant& vIndexOrString) const;
    bool EOFText();
    // The column as a cell of its kind, read only by that kind's reader.
    StoredCell Cell(const Variant& vIndexOrString) const;
    // The let form: stores the value; a key out of range does nothing (a name is reported
    // as misspelt, see usedKey).
    virtual void COLDATA(const Variant& vIndexOrString, const Variant& vData);
    void COLDATA(const Variant& vIndexOrString, const StoredCopy& vData) { COLDATA(vIndexOrString, vData.m_value); }
    // Whether the column may hold no figure (a computed number: the "Figure" mark of its list).
    bool IsFigure(const Variant& vIndexOrString) const { return columnAt(vIndexOrString).figure; }
    // What the column list says of the column (its kind, for the readers of StoredValue).
    const ColInfo& Column(const Variant& vIndexOrString) const { return columnAt(vIndexOrString); }
    virtual QString ColType(const Variant& vIndexOrString) const;
    dao::FieldType ColTypeDB(const Variant& vIndexOrString) const;
    qint32 FieldLength(const Variant& vIndexOrString) const;
    qint32 FieldDBLength(const Variant& vIndexOrString) const;
    virtual QString ColName(qint32 lnIndex) const;
    qint32 ColIndex(const QString& szName) const;
    qint32 ItemCount() const { return qint32(m_values.size()); }
    const QString& TableName() const { return m_table->tableName(); }
    bool DirtyEvent() const { return m_dirtyEvent; }
    void DirtyEvent(bool bEvent) { m_dirtyEvent = bEvent; }

    // The column-key rule: a numeric key is a column number (rounded half to even), any
    // other key a field name (exact); a name no column has gives ItemCount + 1.
    qint32 resolveKey(const Variant& vIndexOrString) const;

protected:
    explicit RecordBase(const QString& tableName);

    // The database members a class exposes (with a using-declaration) where its table has them.
    // Each takes the open database and answers True or False; the guarded ones trap every error.
    bool ReadPrimary(dao::Database& obDB);
    bool UpdateRec(dao::Database& obDB);
    bool InsertRec(dao::Database& obDB);
    bool DeletePrimary(dao::Database& obDB);       // plain: an engine error reaches the caller
    bool DeleteParentCode(dao::Database& obDB);    // plain, on F_PARENT_CODE

    // Loads the first row whose key columns equal this object's values; False when none.
    bool readByColumns(dao::Database& obDB, const QStringList& keyColumns);
    // A read-only snapshot of the rows whose key columns equal this object's values.
    dao::RecordsetPtr openByColumns(dao::Database& obDB, const QStringList& keyColumns) const;
    // DELETE of the rows whose column equals this object's value in that column (plain).
    bool deleteByColumn(dao::Database& obDB, const QString& column);
    // DELETE of the rows whose key columns all equal this object's values (plain).
    bool deleteByColumns(dao::Database& obDB, const QStringList& keyColumns);
    // The object's text reader, created on first use.
    ClsTextFile& textFile();
    // After Clear replaced every column at once: a class that recomputes on a store does it here.
    virtual void cleared() {}
    // Runs a member that may raise and answers False instead.
    template <typename F>
    static bool guarded(F&& f)
    {
        try {
            return f();
        } catch (const std::exception&) {
            return false;
        }
    }

private:
    friend class RecordAccess;
    // The column as stored, for the record layer's raw reads (RecordAccess); a name the table
    // does not have raises SubscriptOutOfRange, as any key out of range.
    Variant stored(const Variant& vIndexOrString) const;

    // resolveKey for a key the program uses: a name the table does not have is reported as
    // misspelt (MisspeltName), and keeps its classic outcome.
    qint32 usedKey(const Variant& key) const;
    const ColInfo& columnAt(const Variant& key) const; // raises when out of range
    // ColumnTable::placesIn, kept for the shape met last: rows mostly come in one shape.
    const std::vector<int>& placesIn(const dao::FieldPlaces& row);
    // Loads every column from the row's field at its place (-1: none, the column keeps its value).
    void readFields(const std::vector<int>& places, const Variant* row);
    // Stores every column into its field of the row; a value the field refuses is skipped.
    template <typename Row>
    void writeFields(Row& row);

    std::shared_ptr<const ColumnTable> m_table;
    QVector<Variant> m_values; // the values of ColInfo, 0-based here
    mutable RecentByText<qint32, 8> m_recentNames;   // names are mostly the same literals
    bool m_dirtyEvent = true;
    quint64 m_placesShape = 0;
    const std::vector<int>* m_places = nullptr;
    std::unique_ptr<ClsTextFile> m_text;
};
