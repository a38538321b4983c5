#pragma once
// The sheets that enter a value of a neighbourhood, a similar region or a subject land beside
// their registration screens: the sheets' tests check each table's names on each of them (the
// factor screens' test those of FrmKakusa), the regions' test that the box places every other
// column of the table on its registration screen.
#include <QString>

struct RegionSheetScreen {
    const char* table;
    const char* form;
    const char16_t* screen; // as the box names it
    int mode = 0;           // the screen's mode
};

inline constexpr RegionSheetScreen kRegionSheetScreens[] = {
    {"T_JYOKYO", "FrmHijunKakaku", u"比準価格算出"},
    {"T_RUIJI", "FrmHijunKakaku", u"比準価格算出"},
    {"T_JYOKYO", "FrmJitenShusei", u"時点修正変動率認定表"},
    {"T_JYOKYO", "FrmHyojunKakaku", u"標準価格調書作成"},
    {"T_JYOKYO", "FrmChosei", u"土地価格調整内訳表"},
    {"T_TAISHO", "FrmBaishuKakaku", u"買収地価格調書作成"},
    // the factor screens' totals
    {"T_TAISHO", "FrmKakusa", u"近隣地域個別要因算定", 1},
    {"T_JYOKYO", "FrmKakusa", u"類似地域等個別要因算定", 2},
    {"T_RUIJI", "FrmKakusa", u"類似地域等個別要因算定", 2},
    {"T_RUIJI", "FrmKakusa", u"地域要因算定", 3},
};
