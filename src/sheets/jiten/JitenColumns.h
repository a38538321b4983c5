#pragma once
// The columns of the neighbourhood row that the time-correction screen shows and writes, with
// the index of the box that shows each.
#include <utility>

namespace JitenColumns {

// The texts of the cards and the column each shows: ImTxt(i) ↔ column.
inline constexpr std::pair<int, const char*> kTexts[] = {
    {0, "F_MEMO_KOUJI"},  {1, "F_MEMO_KIJUN"},       {2, "F_MEMO_SHI"},        {3, "F_MEMO_KENKYU"},
    {4, "F_MEMO_NOUGYO"}, {5, "F_MEMO_RUIJI"},       {6, "F_MEMO_KANTEISHI"},  {7, "F_MEMO_NINTEI"},
    {16, "F_KOUJI_NO"},   {17, "F_KIJUN_NO"},        {19, "F_MEMOCALC_KOUJI"}, {20, "F_MEMOCALC_KIJUN"},
    {21, "F_MEMOCALC_KANTEISHI"},
};
// The rate boxes: ImNum(i) ↔ column.
inline constexpr std::pair<int, const char*> kNumbers[] = {
    {8, "F_HENDO_KOUJI"},   {9, "F_HENDO_KIJUN"},   {10, "F_HENDO_SHI"},      {11, "F_HENDO_KENKYU"},
    {12, "F_HENDO_NOUGYO"}, {13, "F_HENDO_RUIJI"},  {14, "F_HENDO_KANTEISHI"},
};
// The adopted methods: OptSaiyo(i) adopts the rate of this box and column.
inline constexpr std::pair<int, const char*> kSaiyo[3] = {{8, "F_HENDO_KOUJI"}, {9, "F_HENDO_KIJUN"}, {14, "F_HENDO_KANTEISHI"}};

} // namespace JitenColumns
