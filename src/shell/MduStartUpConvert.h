#pragma once
// The converters of the database kinds: the upgrade steps each file kind has received over the
// program's versions. Each takes the folder holding its file; a missing, foreign or current file
// is passed over.
#include <QString>

namespace MduStartUp {

// Terrion.MDB, Mst.MDB, Hijun.MDB and Hikaku.MDB of the folder, in this order. An error raised
// inside the steps of the last three stops it and reaches the caller. Terrion.MDB and Hikaku.MDB
// of any version then get the indexes of their tables that they lack.
void ConvertCardDB(const QString& folder);

void ConvertTerrionDB(const QString& folder); // reports every error with its failure box
void ConvertMstDB(const QString& folder);
void ConvertHijunDB(const QString& folder);
void ConvertHikakuDB(const QString& folder);
// The shipped Hijun.MDB of the program's Kihon folder: the sixth-revision corrections only.
void ConvertKihonHijunDB(const QString& folder);

} // namespace MduStartUp
