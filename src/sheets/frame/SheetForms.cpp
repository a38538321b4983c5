#include "sheets/frame/SheetForms.h"

#include "foundation/MduMain.h"
#include "records/ColumnTable.h"
#include "records/UnreadableNumbers.h"
#include "screens/MduMainForms.h"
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

namespace {

// A table's columns named as a sheet names them: all at the first asking, by one sheet built then
// (made ready by `prepare`) and never shown.
template <class Sheet>
void registerSheetNames(const QString& table, void (*prepare)(Sheet&) = nullptr)
{
    RegisterScreenColumnNames(table, [table, prepare](const QString& column) {
        static const QHash<QString, QString> names = [&] {
            QHash<QString, QString> all;
            Sheet sheet;
            if (prepare)
                prepare(sheet);
            for (const ColInfo& c : ColumnTable::of(table)->columns())
                all.insert(c.fieldName, sheet.Caption(c.fieldName));
            return all;
        }();
        return names.value(column);
    });
}

} // namespace

namespace SheetForms {

void Register()
{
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
    RegisterScreenColumnNames(QStringLiteral("T_JITENSHUSEICALC"), &FrmJitenShusei::CaptionOf);
    registerSheetNames<FrmShuekiChoku>(QStringLiteral("T_SHUEKICHOKU"), [](FrmShuekiChoku& sheet) { sheet.InitGrids(); });
    registerSheetNames<FrmShuekiKan>(QStringLiteral("T_SHUEKIKAN"));
    registerSheetNames<FrmSekisan>(QStringLiteral("T_SEKISAN"));
    for (const char* factors : {"T_JYOKYO_HYOJUN", "T_TAISHO_HYOJUN", "T_RUIJI_HYOJUN", "T_KOUJI_HYOJUN", "T_KIJUN_HYOJUN",
                                "T_TORIJIREI_HYOJUN", "T_SHUEKI_HYOJUN", "T_JYOKYO_CHIIKI", "T_RUIJI_CHIIKI"})
        RegisterScreenColumnNames(QString::fromLatin1(factors), &YouinGrid::CaptionOf);
}

} // namespace SheetForms
