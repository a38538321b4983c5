#pragma once
// The sheets that enter a value of a neighbourhood, a similar region or a subject land beside
// their registration screens: the sheets' test checks each table's names on each of them, the
// regions' test that the box places every other column of the table on its registration screen.
#include <QString>

struct RegionSheetScreen {
    const char* table;
    const char* form;
    const char16_t* screen; // by its window title, as the box names it
};

inline constexpr RegionSheetScreen kRegionSheetScreens[] = {
    {"T_JYOKYO", "FrmHijunKakaku", u"比準価格算出"},
    {"T_RUIJI", "FrmHijunKakaku", u"比準価格算出"},
    {"T_JYOKYO", "FrmJitenShusei", u"時点修正変動率認定表"},
    {"T_JYOKYO", "FrmHyojunKakaku", u"標準価格調書作成"},
    {"T_JYOKYO", "FrmChosei", u"土地価格調整内訳表"},
    {"T_TAISHO", "FrmBaishuKakaku", u"買収地価格調書作成"},
};
