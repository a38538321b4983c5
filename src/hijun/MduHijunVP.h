#pragma once
// The fixed corrections of the shipped sixth-revision comparison table ("六次改訂"): difference
// cells and rank titles of some of its items get new values. Only existing rows change.
#include "platform/database/Dao.h"

#include <QString>

namespace MduHijunVP {

// Corrects the Hijun.MDB of the folder; with bAsk only after the user agrees (the question names
// the edition: 6.16 the sixteenth, any other the third). Nothing happens to a missing file or one
// that does not open. The file is closed with counting.
void PatchHijunData(const QString& folder, bool bAsk, double edition);

// Applies every correction to the open comparison-table database, in one transaction. A correction
// that fails leaves the others applied; applying them twice changes nothing more.
void ApplyCorrections(dao::Database& db);

} // namespace MduHijunVP
