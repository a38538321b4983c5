#pragma once
// The initial master rows of a master database built from nothing: eras, prefectures, zoning
// districts and land-use kinds. Each takes the open database with its tables just created and
// answers True when every row was written; on an error the rows written so far stay.
#include "platform/database/Dao.h"
#include "platform/ListControl.h"

namespace MduStartUp {

bool SeedEra(dao::Database& db);
bool SeedKen(dao::Database& db);
bool SeedYoutoChiiki(dao::Database& db);
bool SeedTochiYouto(dao::Database& db);

// The prefectures a new master database gets, with their F_CODE: the list to choose from before
// any master database exists.
void SetSeedKenList(ListControl box);

} // namespace MduStartUp
