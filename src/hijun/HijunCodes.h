#pragma once
// Codes the comparison-table screens pass around, by name.
#include <QtGlobal>

namespace HijunCodes {

// What a modal dialog's Disp answers.
enum DialogResult : int { Done = 1, Cancelled = 2 };
// The factor kinds (F_KBN).
enum YouinKbn : qint32 { Kobetsu = 1, Chiiki = 2 };
// What a table is tied to (F_JR_KBN).
enum JRKbn : qint32 { NoTie = 0, Jyokyo = 1, Ruiji = 2 };
// How the entries of a list are selected or checked.
enum ListSelection : int { SelectAll = 0, InvertSelection = 1, ClearSelection = 2 };

} // namespace HijunCodes
