/*
 * Ties form names to factories and table columns to the names the screens give them. Each factory
 * is a lambda that makes a new object when it is called, so registering builds no form by itself.
 * The column names come from the screens themselves, so a heading is worded in one place.
 */
#include "regions/RegionForms.h"

#include "foundation/MduMain.h"
#include "regions/cases/FrmHikaku.h"
#include "regions/FrmChoise.h"
#include "regions/FrmDlgFugou.h"
#include "regions/FrmHikakuNumber.h"
#include "regions/FrmHikakuSelect.h"
#include "regions/FrmJyokyo.h"
#include "regions/FrmRuiji.h"
#include "screens/MduMainForms.h"
#include "screens/ScreenColumnNames.h"

namespace RegionForms {

void Register()
{
    MduMain::RegisterForm(QStringLiteral("FrmJyokyo"), [] { return new FrmJyokyo; });
    MduMain::RegisterForm(QStringLiteral("FrmHikakuSelect"), [] { return new FrmHikakuSelect; });
    MduMain::RegisterForm(QStringLiteral("FrmDlgFugou"), [] { return new FrmDlgFugou; });
    MduMain::RegisterForm(QStringLiteral("FrmHikakuNumber"), [] { return new FrmHikakuNumber; });
    MduMain::RegisterForm(QStringLiteral("FrmRuiji"), [] { return new FrmRuiji; });
    MduMain::RegisterForm(QStringLiteral("FrmChoise"), [] { return new FrmChoise; });
    MduMain::RegisterForm(QStringLiteral("FrmHikaku"), [] { return new FrmHikaku; });
    // the stored values the screens show, named as they show them
    const QString neighbourhoods = QStringLiteral("T_JYOKYO"), subjects = QStringLiteral("T_TAISHO"),
                  similar = QStringLiteral("T_RUIJI");
    RegisterScreenColumnNames<FrmJyokyo>(neighbourhoods, UnreadableNumberScreen(neighbourhoods));
    // The same screen serves two tables. The subjects stand in its grid, so SetupGrid goes along
    // to lay out the columns, and TaishoCaption names them in place of the default.
    RegisterScreenColumnNames<FrmJyokyo>(subjects, UnreadableNumberScreen(subjects), &FrmJyokyo::SetupGrid,
                                         &FrmJyokyo::TaishoCaption);
    RegisterScreenColumnNames<FrmRuiji>(similar, UnreadableNumberScreen(similar), &FrmRuiji::SetupGrid);
    // the slots' case numbers, which the case selection enters
    for (const QString& table : {neighbourhoods, similar})
        RegisterUnreadableColumnNames(table, FrmChoise::Title(), &FrmChoise::CaptionOf);
    // The order is that of the kinds ArrangeFor takes: kind 1 reads cases[0], T_KOUJI, and kind 4
    // reads cases[3], T_SHUEKI. A table moved here would get the captions of another kind.
    const char* const cases[] = {"T_KOUJI", "T_KIJUN", "T_TORIJIREI", "T_SHUEKI"};
    for (qint32 kind = 1; kind <= 4; ++kind) {
        const QString table = QString::fromLatin1(cases[kind - 1]);
        // The kind is captured by value, since the lambda may be called after the loop variable is
        // gone.
        RegisterScreenColumnNames<FrmHikaku>(table, UnreadableNumberScreen(table),
                                             [kind](FrmHikaku& screen) { screen.ArrangeFor(kind); });
    }
}

} // namespace RegionForms
