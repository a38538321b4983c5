#pragma once
// Start-up services of the comparison tables: the empty frame of a new table, built from the
// catalogue.
#include "platform/database/Dao.h"

class ClsTHijunMain;

namespace MduStartUp {

// Adds to the table of the key record (F_HIJUN_NAME, F_CHIIKI_KBN, F_YOUTO_NAME, F_JR_KBN,
// F_JYOKYO_FUGOU, F_RUIJI_FUGOU) an item row for every catalogue item of both factor kinds of its
// region kind and use, and the rank rows each item lacks; existing rows are left as they are.
// Rows go in through the caller's open table recordsets on T_MAIN and T_MIDASHI of db, one by
// one with no transaction: an engine error stops the work at that row and is raised, leaving
// the rows added before it. A region kind and use the catalogue lacks adds nothing. rsKakusa
// and bBuiltIn add nothing (a new table has no difference cells). Always True.
bool CreateHijunTable(const ClsTHijunMain& tMain, dao::Database& db, dao::Recordset& rsMain,
                      dao::Recordset& rsMidashi, dao::Recordset& rsKakusa, bool bBuiltIn);

} // namespace MduStartUp
