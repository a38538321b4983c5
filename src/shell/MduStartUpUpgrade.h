#pragma once
// The upgrade engine shared by the converters of the four database kinds: a file records the
// version that last upgraded it; a converter runs the steps whose threshold that version has not
// passed, in one transaction, and stamps the running version.
#include "platform/database/Dao.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <functional>

class FactorRowRecord;
class RecordBase;

namespace MduStartUp {

// "000100010031" for version 1.1.31: each number with four digits; keys compare as text.
QString VersionKey(qint32 major, qint32 minor, qint32 revision);

// One action of a step; False fails the upgrade.
using UpgradeAction = std::function<bool(dao::Database&)>;

// A step runs when the stored key is lower than its threshold, or equal to it unless strict.
struct UpgradeStep {
    QString threshold;
    QList<UpgradeAction> actions;
    bool strict = false;
};

// Whether a converter reports an error raised inside its steps with its failure box, or lets it
// reach its caller.
enum class StepErrors { Reported, Raised };

// Upgrades the file of the folder. Nothing happens to a missing file, to one that does not open,
// that belongs to another program or has no version row, nor to one of the running version.
// Otherwise the due steps run and the running version is stamped, all in one transaction: a
// failing step leaves the file as it was and shows the conversion-error box (or, raised, the
// error goes to the caller). makeWritable: a file without write permission gets it first.
void RunUpgrade(const QString& folder, const QString& fileName, const QList<UpgradeStep>& steps, StepErrors errors,
                bool makeWritable = false);

// Step actions.
template <class Record>
UpgradeAction Synchronise()
{
    return [](dao::Database& db) { return Record().SynchroTable(db); };
}
UpgradeAction CreateTableStep(const QString& table); // a table that exists stays as it is
UpgradeAction ExecuteStep(const QString& sql, const QList<Variant>& params = {});

// One row of an item-copy list.
struct FactorItemCopy {
    int regionKind;
    QStringView condition;
    QStringView sourceItem;
    QStringView targetItem;
    bool clear;
};
// The rows in order, as CopyFactorItem calls with the factor kind and file name.
UpgradeAction CopyFactorItemsStep(QList<FactorItemCopy> rows, int factorKind, const QString& fileName);

// For every entry of the region kind that owns factor rows of the kind in that file ("Hikaku.MDB":
// the four case tables, individual factors only; "Terrion.MDB": neighbourhoods with their similar
// regions and subject lands, individual or area factors), copies the source item's row into the
// target item's row of the same condition.
void CopyFactorItem(dao::Database& db, const QString& fileName, int factorKind, int regionKind,
                    const QString& conditionName, const QString& sourceItem, const QString& targetItem, bool clear);
// One entry: the target row gets the source row's F_DATA (created from the source row when
// missing); with clear its rank is emptied and its differences zeroed. No source row: nothing.
void CopyFactorRow(dao::Database& db, const QString& conditionName, const QString& sourceItem,
                   const QString& targetItem, bool clear, const RecordBase& parent, FactorRowRecord& sourceRow,
                   FactorRowRecord& targetRow);

} // namespace MduStartUp
