#pragma once
// The databases of the card-storage folder (Mst.MDB, Hijun.MDB, Hikaku.MDB) and of a card (the
// same three and Terrion.MDB), built from nothing with their tables and version row.
#include <QString>
#include <QStringList>

namespace MduStartUp {

// The tables of each database kind, in the order their builder creates them (T_VER last).
QStringList MstTables();
QStringList HijunTables();
QStringList HikakuTables();
QStringList TerrionTables();

// The folder holds Mst.MDB, Hijun.MDB and Hikaku.MDB as files.
bool ExistsRootDB(const QString& folder);
// The folder holds the three and Terrion.MDB.
bool IsCardFolder(const QString& folder);

// Build one file at its full path. An existing file brings the overwrite question: No keeps it
// (True), Yes deletes it first. The card-storage Mst.MDB and Hijun.MDB (paths compared ignoring
// case) are kept without a question. A new Mst.MDB is filled by SeedMstDB.
bool CreateMstDB(const QString& path);
bool CreateHijunDB(const QString& path);
bool CreateHikakuDB(const QString& path);
bool CreateTerrionDB(const QString& path);

// Fills a new Mst.MDB (its path, or a folder holding it): the card-storage one gets the initial
// master rows; any other becomes a copy of the card-storage one. Shows the unexpected-error box
// and returns False when the copy or a seeding fails through an error.
bool SeedMstDB(const QString& pathOrFolder);

// The missing files of a card-storage set in the folder; False at the first builder that fails.
bool CreateRootDB(const QString& folder);
// The four databases of a new card: Terrion.MDB, then the card-storage set of the card folder.
bool CreateCardDB(const QString& folder);

} // namespace MduStartUp
