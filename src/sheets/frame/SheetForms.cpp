/*
 * Fills two lookups in one pass. Form names are tied to functions that create the sheets, and
 * pairs of table and screen name are tied to functions that turn a column name into the caption
 * its screen uses. One table can be registered several times, because its values appear on several
 * sheets under different captions. The form names are plain strings, so a caller that opens a form
 * by name must spell it as it is spelled here.
 */
#include "sheets/frame/SheetForms.h"

#include "foundation/MduMain.h"
#include "records/UnreadableNumbers.h"
#include "screens/MduMainForms.h"
#include "screens/ScreenColumnNames.h"
#include "sheets/income/FrmSekisan.h"
#include "sheets/income/FrmShuekiChoku.h"
#include "sheets/income/FrmShuekiKan.h"
#include "sheets/jiten/FrmJitenShusei.h"
#include "sheets/kakusa/FrmKakusa.h"
#include "sheets/price/FrmBaishuKakaku.h"
#include "sheets/price/FrmChosei.h"
#include "sheets/price/FrmHijunKakaku.h"
#include "sheets/price/FrmHyojunKakaku.h"
#include "sheets/price/FrmRuijiGaiyo.h"
#include "youin/grid/YouinGrid.h"

namespace SheetForms {

void Register()
{
    // The lambda puts off construction: registering a form builds no window.
    MduMain::RegisterForm(QStringLiteral("FrmJitenShusei"), [] { return new FrmJitenShusei; });
    MduMain::RegisterForm(QStringLiteral("FrmHyojunKakaku"), [] { return new FrmHyojunKakaku; });
    MduMain::RegisterForm(QStringLiteral("FrmRuijiGaiyo"), [] { return new FrmRuijiGaiyo; });
    MduMain::RegisterForm(QStringLiteral("FrmBaishuKakaku"), [] { return new FrmBaishuKakaku; });
    MduMain::RegisterForm(QStringLiteral("FrmHijunKakaku"), [] { return new FrmHijunKakaku; });
    MduMain::RegisterForm(QStringLiteral("FrmChosei"), [] { return new FrmChosei; });
    MduMain::RegisterForm(QStringLiteral("FrmShuekiChoku"), [] { return new FrmShuekiChoku; });
    MduMain::RegisterForm(QStringLiteral("FrmShuekiKan"), [] { return new FrmShuekiKan; });
    MduMain::RegisterForm(QStringLiteral("FrmSekisan"), [] { return new FrmSekisan; });
    MduMain::RegisterForm(QStringLiteral("FrmKakusa"), [] { return new FrmKakusa; });
    // the stored values the sheets show, named as they show them
    const QString rates = QStringLiteral("T_JITENSHUSEICALC"), direct = QStringLiteral("T_SHUEKICHOKU"),
                  indirect = QStringLiteral("T_SHUEKIKAN"), cost = QStringLiteral("T_SEKISAN");
    RegisterUnreadableColumnNames(rates, UnreadableNumberScreen(rates), &FrmJitenShusei::CaptionOf);
    // This sheet also passes a step that runs InitGrids on the sheet it is handed; the two
    // registrations below pass none.
    RegisterScreenColumnNames<FrmShuekiChoku>(direct, UnreadableNumberScreen(direct),
                                              [](FrmShuekiChoku& sheet) { sheet.InitGrids(); });
    RegisterScreenColumnNames<FrmShuekiKan>(indirect, UnreadableNumberScreen(indirect));
    RegisterScreenColumnNames<FrmSekisan>(cost, UnreadableNumberScreen(cost));
    // the neighbourhood's, similar regions' and subject lands' values the sheets enter: the
    // factor screens' totals there, a price two sheets show on the comparison-price sheet
    const QString neighbourhoods = QStringLiteral("T_JYOKYO"), similar = QStringLiteral("T_RUIJI"),
                  subjects = QStringLiteral("T_TAISHO");
    // Each row gives the table that holds the totals, the factor table that identifies the screen,
    // and the number handed to TotalCaptionOf. The similar regions have two rows: T_RUIJI is
    // registered for the screen of T_RUIJI_HYOJUN with 2 and again for that of T_RUIJI_CHIIKI with
    // 3.
    const struct {
        QString table;
        const char* factors; // the factor table of the screen that writes the totals
        qint32 santeiKbn;
    } totals[] = {{neighbourhoods, "T_RUIJI_HYOJUN", 2}, {similar, "T_RUIJI_HYOJUN", 2}, {similar, "T_RUIJI_CHIIKI", 3},
                  {subjects, "T_TAISHO_HYOJUN", 1}};
    for (const auto& [table, factors, santeiKbn] : totals)
        RegisterUnreadableColumnNames(table, UnreadableNumberScreen(QString::fromLatin1(factors)),
                                      [kbn = santeiKbn](const QString& column) {
                                          // The number is copied into the lambda, because the
                                          // array and the loop variable are gone once Register
                                          // returns.
                                          return FrmKakusa::TotalCaptionOf(column, kbn);
                                      });
    const QString comparison = QStringLiteral("比準価格算出");
    // The flag picks the table and also goes into the caption function: false registers T_JYOKYO,
    // true T_RUIJI, both under the same comparison-price screen.
    for (const bool ofSimilar : {false, true})
        RegisterUnreadableColumnNames(ofSimilar ? similar : neighbourhoods, comparison,
                                      [ofSimilar](const QString& column) { return FrmHijunKakaku::CaptionOf(column, ofSimilar); });
    // T_JYOKYO gets further registrations here, each under another screen name with that sheet's
    // own caption function.
    RegisterUnreadableColumnNames(neighbourhoods, UnreadableNumberScreen(rates), &FrmJitenShusei::RegionCaptionOf);
    RegisterUnreadableColumnNames(neighbourhoods, QStringLiteral("標準価格調書作成"), &FrmHyojunKakaku::CaptionOf);
    RegisterUnreadableColumnNames(neighbourhoods, UnreadableNumberScreen(QStringLiteral("T_OPTION02")),
                                  &FrmChosei::CaptionOf);
    RegisterUnreadableColumnNames(subjects, QStringLiteral("買収地価格調書作成"), &FrmBaishuKakaku::CaptionOf);

    for (const char* factors : {"T_JYOKYO_HYOJUN", "T_TAISHO_HYOJUN", "T_RUIJI_HYOJUN", "T_KOUJI_HYOJUN", "T_KIJUN_HYOJUN",
                                "T_TORIJIREI_HYOJUN", "T_SHUEKI_HYOJUN", "T_JYOKYO_CHIIKI", "T_RUIJI_CHIIKI"}) {
        const QString table = QString::fromLatin1(factors);
        // The function sees the column name but not the table, so a column has the same caption in
        // each of these tables.
        RegisterUnreadableColumnNames(table, UnreadableNumberScreen(table), [](const QString& column) {
            // the print switch no screen shows
            return column == QLatin1String("F_PRINT_KBN") ? UnshownColumn() : YouinGrid::CaptionOf(column);
        });
    }
}

} // namespace SheetForms
