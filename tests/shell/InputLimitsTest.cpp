// Every free-text input of the screens stops at the length, in CP932 bytes, of the column or the
// setting that stores its text: the lengths come from the tables' column lists.
#include "ShellTestSupport.h"
#include "hijun/forms/FrmHijunNew.h"
#include "import/wizards/FrmWizHijunImp.h"
#include "records/ColumnTable.h"
#include "regions/FrmChoise.h"
#include "regions/FrmDlgFugou.h"
#include "regions/FrmHikakuNumber.h"
#include "regions/FrmJyokyo.h"
#include "regions/FrmRuiji.h"
#include "regions/cases/FrmHikaku.h"
#include "screens/FrmKenShiFd.h"
#include "sheets/income/FrmShuekiChoku.h"
#include "sheets/jiten/FrmJitenShusei.h"
#include "sheets/price/FrmChosei.h"
#include "sheets/price/FrmHyojunKakaku.h"
#include "sheets/price/FrmRuijiGaiyo.h"
#include "shell/FrmBackupRestore.h"
#include "shell/FrmMst.h"
#include "shell/FrmOption.h"
#include "shell/FrmSettei.h"
#include "shell/FrmTitle.h"
#include "widgets/NumberInput.h"
#include "widgets/TextInput.h"
#include "widgets/TextLimit.h"
#include "widgets/grid/SpreadGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMap>

#include <functional>
#include <memory>

namespace {

// The length of a text column as its table's column list gives it (0 for a memo).
int column(const char* table, const char* field)
{
    // The table's column list is looked up by its plain ASCII name, so the expected lengths below
    // follow the schema and need no second list of numbers here.
    const auto columns = ColumnTable::of(QString::fromLatin1(table));
    // The position counts from 1: the first column comes back as 1 and is read at columns()[0]. A
    // result of 0 or less means the table has no such field.
    const int index = columns->indexOf(QString::fromLatin1(field));
    // EXPECT does not stop the function, so a misspelt field is reported by table and name and -1
    // is returned. As -1 equals notStored, the screens test then compares no length for that
    // input, and this failure is the one that tells of it.
    EXPECT_GT(index, 0) << table << "." << field;
    return index > 0 ? columns->columns()[index - 1].dbLength : -1;
}

// The limit of an input whose text is kept as a setting and not in a table column. It is read from
// MduMain, so these rows follow a change of that length.
const int setting = MduMain::IniValueBytes;
// An input whose text is stored nowhere (a folder to read from) or that is never shown.
const int notStored = -1;

// One row of the screens test. `make` is a function, so a screen is built when its row is reached
// and not while the table is filled. `limits` is a QMap because its sorted keys are compared with
// those of the inputs found.
struct Screen {
    const char* what;
    std::function<QWidget*()> make;
    QMap<QString, int> limits; // every writable free-text input by name, with its limit or notStored
};

// The limit a free-text input holds its text to; 0 for none.
int limitOf(QWidget* input)
{
    // A TextInput knows its own limit and is asked directly. The other inputs are judged by the
    // validator on their line edit.
    if (auto* text = qobject_cast<TextInput*>(input))
        return text->maxBytes();
    // A combo box is no QLineEdit, so `line` is null for it until its inner editor is taken. A
    // combo box that is not editable has no such editor, and the answer is then 0.
    auto* line = qobject_cast<QLineEdit*>(input);
    if (auto* combo = qobject_cast<QComboBox*>(input))
        line = combo->lineEdit();
    // A validator of another kind, or none, also ends as 0. That is the same 0 that column() gives
    // for a memo, so an input stored in a memo is expected to carry no limit at all.
    const auto* limit = line ? dynamic_cast<const TextLimitValidator*>(line->validator()) : nullptr;
    return limit ? limit->limit().maxBytes : 0;
}

// The inputs a user types free text into: writable text boxes, editable combo boxes and plain
// line edits (not the editors inside those, nor number boxes).
QMap<QString, QWidget*> freeTextInputs(QWidget* screen)
{
    // The key is the object name, and a second insert under one name replaces the first. Each
    // free-text input of a screen therefore needs a name of its own to be counted.
    QMap<QString, QWidget*> inputs;
    // findChildren goes down through all levels, so inputs inside frames and tab pages are found
    // as well as the direct children of the screen.
    for (auto* text : screen->findChildren<TextInput*>()) {
        if (!text->isReadOnly())
            inputs.insert(text->objectName(), text);
    }
    for (auto* combo : screen->findChildren<QComboBox*>()) {
        // Where an entry can only be picked from the list, nothing can be typed that is too long.
        if (combo->isEditable())
            inputs.insert(combo->objectName(), combo);
    }
    for (auto* line : screen->findChildren<QLineEdit*>()) {
        // Text boxes and editable combo boxes contain line edits that this search finds too. They
        // are told apart by their direct parent, since the outer widget has already been entered
        // under its own name.
        QWidget* owner = line->parentWidget();
        // The number box is tested on the line edit itself, the other two kinds on its parent.
        // Without the parent tests the inner editors would turn up as extra names and the
        // comparison with the table would fail.
        if (!line->isReadOnly() && !qobject_cast<NumberInput*>(line) && !qobject_cast<TextInput*>(owner)
            && !qobject_cast<QComboBox*>(owner))
            inputs.insert(line->objectName(), line);
    }
    return inputs;
}

} // namespace

// Each screen is checked in two steps: first that its free-text inputs are exactly those of its
// row, then that each holds the length given there. An input added to a screen without an entry
// here fails the first step, so no new input goes without a decision on its limit. The column()
// calls run while the table is filled, before the first screen is made.
TEST_F(ShellTest, EveryFreeTextInputStopsAtItsColumnsLength)
{
    // clang-format off
    const Screen screens[] = {
        {"表題登録", [] { return new FrmTitle; }, {
            {"ImTxt(0)", column("T_TITLE", "F_JIMUSHO_NAME")}, {"ImTxt(1)", column("T_TITLE", "F_ROSEN_NAME")},
            {"ImTxt(2)", column("T_TITLE", "F_KOUJI_KASHO")},  {"ImTxt(3)", column("T_TITLE", "F_KOUJI_BANGO")},
            {"ImTxt(4)", column("T_TITLE", "F_ADDRESS")},      {"ImTxt(5)", column("T_TITLE", "F_SAKUSEI")},
            {"ImTxt(8)", column("T_TITLE", "F_TENPU01")},      {"ImTxt(9)", column("T_TITLE", "F_TENPU02")},
            {"ImTxt(10)", column("T_TITLE", "F_TENPU03")},     {"ImTxt(11)", column("T_TITLE", "F_TENPU04")},
            {"ImTxt(12)", column("T_TITLE", "F_TENPU05")},     {"ImTxt(13)", column("T_TITLE", "F_TENPU06")},
            {"ImTxt(14)", column("T_TITLE", "F_TENPU07")},     {"ImTxt(15)", column("T_TITLE", "F_TENPU08")},
            {"ImTxt(16)", column("T_TITLE", "F_TENPU09")},     {"ImTxt(17)", column("T_TITLE", "F_TENPU10")},
            {"Cbo(4)", column("T_TITLE", "F_JITEN_ERA")}}},
        {"設定", [] { return new FrmSettei; }, {
            {"OptTextPrint02(0)", column("T_TITLE", "F_PRINT02_TITLE1")},
            {"OptTextPrint02(1)", column("T_TITLE", "F_PRINT02_TITLE2")},
            {"OptTextPrint03(0)", column("T_TITLE", "F_PRINT03_TITLE1")}}},
        {"オプション", [] { return new FrmOption; }, {
            {"ImTxtCardPath", setting}, {"ImTxt(0)", setting}, {"ImTxt(1)", setting}, {"ImTxt(2)", setting},
            {"ImTxt(3)", setting}}},
        {"バックアップ", [] { return new FrmBackupRestore; }, {
            {"Text1(0)", setting}, {"Text1(1)", setting}, {"Text1(2)", setting}}},
        {"県市区町村FD", [] { return new FrmKenShiFd; }, {{"ImTxtPath", setting}}},
        {"近隣地域", [] { return new FrmJyokyo; }, {
            {"ImTxt(2)", column("T_JYOKYO", "F_HYOJUN_SHOZAI")}, {"ImTxt(3)", column("T_JYOKYO", "F_HYOJUN_SHOYU")},
            {"ImTxt(7)", column("T_JYOKYO", "F_HYOJUN_SHOYU_ADDR")}}},
        {"類似地域", [] { return new FrmRuiji; }, {{"ImTxt(2)", column("T_JYOKYO", "F_HYOJUN_SHOZAI")}}},
        {"事例選択", [] { return new FrmChoise; }, {
            {"ImTxtFugou(0)", column("T_JYOKYO", "F_TJIREI_01_FUGOU")}, {"ImTxtFugou(1)", column("T_JYOKYO", "F_TJIREI_02_FUGOU")},
            {"ImTxtFugou(2)", column("T_JYOKYO", "F_TJIREI_03_FUGOU")}, {"ImTxtFugou(3)", column("T_JYOKYO", "F_TJIREI_04_FUGOU")},
            {"ImTxtFugou(4)", column("T_JYOKYO", "F_TJIREI_05_FUGOU")}, {"ImTxtFugou(5)", column("T_JYOKYO", "F_KOUJI_FUGOU")},
            {"ImTxtFugou(6)", column("T_JYOKYO", "F_KIJUN_FUGOU")},     {"ImTxtFugou(7)", column("T_JYOKYO", "F_SJIREI_01_FUGOU")},
            {"ImTxtFugou(8)", column("T_JYOKYO", "F_SJIREI_02_FUGOU")}, {"ImTxtFugou(9)", column("T_JYOKYO", "F_SJIREI_03_FUGOU")},
            {"ImTxtFugou(10)", column("T_JYOKYO", "F_SJIREI_04_FUGOU")}, {"ImTxtFugou(11)", column("T_JYOKYO", "F_SJIREI_05_FUGOU")},
            {"ImTxtFugou(x6)", notStored}, {"ImTxtFugou(x7)", notStored}}},
        {"事例カード", [] { return new FrmHikaku; }, {
            {"Cbo(0)", column("T_KOUJI", "F_KEN")},                 {"Cbo(1)", column("T_KOUJI", "F_SHI")},
            {"ImTxt(2)", column("T_KOUJI", "F_SHOZAI")},            {"ImTxt(3)", column("T_KOUJI", "F_JYUKYO_HYOJI")},
            {"ImTxt(4)", column("T_TORIJIREI", "F_JIREI_SHOYU_MAE")}, {"ImTxt(5)", column("T_TORIJIREI", "F_JIREI_SHOYU_ATO")},
            {"ImTxt(7)", column("T_TORIJIREI", "F_JIREI_HOUHOU_ETC")}, {"ImTxt(9)", column("T_TORIJIREI", "F_JIREI_MOKUTEKI")},
            {"ImTxt(17)", column("T_TORIJIREI", "F_JIREI_JIJYO_NAIYO_ETC")}, {"ImTxtSearchValue", column("T_KOUJI", "F_NUMBER1")}}},
        {"事例番号", [] { return new FrmHikakuNumber; }, {
            {"ImTxt(0)", column("T_KOUJI", "F_NUMBER1")}, {"ImTxt(3)", column("T_ERA", "F_NAME")}}},
        {"符号", [] { return new FrmDlgFugou; }, {{"ImTxt(1)", notStored}, {"ImTxt(2)", column("T_RUIJI", "F_FUGOU")}}},
        {"標準価格", [] { return new FrmHyojunKakaku; }, {
            {"ImTxt(0)", column("T_JYOKYO", "F_TOKUCHO")}, {"ImTxt(1)", column("T_JYOKYO", "F_KANTEI_A")},
            {"ImTxt(2)", column("T_JYOKYO", "F_KANTEI_B")}, {"ImTxt(10)", column("T_JYOKYO", "F_TEKIYO")}}},
        {"類似地域概要", [] { return new FrmRuijiGaiyo; }, {
            {"ImTxt(0)", column("T_RUIJI", "F_TOKUCHO")}, {"ImTxt(1)", column("T_RUIJI", "F_TEKIYO")}}},
        {"収益直接", [] { return new FrmShuekiChoku; }, {
            {"ImTxt(0)", column("T_SHUEKICHOKU", "F_YOUTO_NAME_GEN")},  {"ImTxt(2)", column("T_SHUEKICHOKU", "F_CHIIKICHIKU_ETC")},
            {"ImTxt(3)", column("T_SHUEKICHOKU", "F_YOUTO_NAME_YUKO")}, {"ImTxt(4)", column("T_SHUEKICHOKU", "F_SHIYO_RIYU")},
            {"ImTxt(5)", column("T_SHUEKICHOKU", "F_YUKOU_RIYU")},      {"ImTxt(6)", column("T_SHUEKICHOKU", "F_ETC_TEKIYO")},
            {"ImTxt(7)", column("T_SHUEKICHOKU", "F_KOUSO_TOCHI_ZEISHU")}, {"ImTxt(8)", column("T_SHUEKICHOKU", "F_JUNBI_KONKYO")},
            {"ImTxt(9)", column("T_SHUEKICHOKU", "F_ETC_HIYOU_KONKYO")}, {"ImTxt(10)", column("T_SHUEKICHOKU", "F_MEMO")},
            {"Cbo(0)", column("T_SHUEKICHOKU", "F_KOZO_GEN")},     {"Cbo(1)", column("T_SHUEKICHOKU", "F_KOZO_YUKO")},
            {"Cbo(2)", column("T_SHUEKICHOKU", "F_KUIKI")},        {"Cbo(3)", column("T_SHUEKICHOKU", "F_YOUTOCHIIKI")},
            {"Cbo(4)", column("T_SHUEKICHOKU", "F_CHIIKICHIKU")},  {"Cbo(5)", column("T_SHUEKICHOKU", "F_BOUKA")},
            {"Cbo(6)", column("T_SHUEKICHOKU", "F_DOURO_SHURUI")}}},
        {"価格調整", [] { return new FrmChosei; }, {
            {"ImTxt(0)", column("T_JYOKYO", "F_CHOSEI_RIYU")}, {"ImTxt(1)", column("T_JYOKYO", "F_CHOSEI_BIKOU")}}},
        {"時点修正", [] { return new FrmJitenShusei; }, {
            {"ImTxt(0)", column("T_JYOKYO", "F_MEMO_KOUJI")},   {"ImTxt(1)", column("T_JYOKYO", "F_MEMO_KIJUN")},
            {"ImTxt(2)", column("T_JYOKYO", "F_MEMO_SHI")},     {"ImTxt(3)", column("T_JYOKYO", "F_MEMO_KENKYU")},
            {"ImTxt(4)", column("T_JYOKYO", "F_MEMO_NOUGYO")},  {"ImTxt(5)", column("T_JYOKYO", "F_MEMO_RUIJI")},
            {"ImTxt(6)", column("T_JYOKYO", "F_MEMO_KANTEISHI")}, {"ImTxt(7)", column("T_JYOKYO", "F_MEMO_NINTEI")},
            {"ImTxt(16)", column("T_JYOKYO", "F_KOUJI_NO")},    {"ImTxt(17)", column("T_JYOKYO", "F_KIJUN_NO")},
            {"ImTxt(19)", column("T_JYOKYO", "F_MEMOCALC_KOUJI")}, {"ImTxt(20)", column("T_JYOKYO", "F_MEMOCALC_KIJUN")},
            {"ImTxt(21)", column("T_JYOKYO", "F_MEMOCALC_KANTEISHI")}}},
        {"比準表新規", [] { return new FrmHijunNew; }, {{"CboHijun", column("T_MAIN", "F_HIJUN_NAME")}}},
        {"比準表取込", [] { return new FrmWizHijunImp; }, {
            {"ImTxtHijunName", column("T_MAIN", "F_HIJUN_NAME")}, {"CboHijunSaki", column("T_MAIN", "F_HIJUN_NAME")},
            {"ImTxtMotoPath", notStored}, {"ImTxtSakiPath", notStored}}},
    };
    // clang-format on
    for (const Screen& s : screens) {
        // The screen is destroyed at the end of its turn, so one at a time exists. It is never
        // shown here, so its inputs and their limits must be in place once it is constructed.
        const std::unique_ptr<QWidget> screen(s.make());
        const QMap<QString, QWidget*> inputs = freeTextInputs(screen.get());
        // Both maps sort their keys alike, so the joined names are equal whatever the order in the
        // table: "ImTxt(10)" comes before "ImTxt(2)" on both sides. A difference prints both
        // lists, and the lengths are still checked afterwards.
        EXPECT_EQ(inputs.keys().join(u' ').toStdString(), s.limits.keys().join(u' ').toStdString())
            << s.what << ": the free-text inputs";
        // The loop goes over the inputs found, not over the table, so a name in the table that the
        // screen lacks is never looked up as a widget.
        for (auto [name, input] : inputs.asKeyValueRange()) {
            // An input the table does not name falls back to notStored and is passed over here, as
            // the comparison of names has already reported it.
            if (s.limits.value(name, notStored) != notStored) {
                // For example, an input stored in a column whose dbLength is 40 must answer 40,
                // and one stored in a memo must answer 0.
                EXPECT_EQ(limitOf(input), s.limits.value(name)) << s.what << " " << name.toStdString();
            }
        }
    }
}

// Grid cells are no child widgets that freeTextInputs() could find, so their limits are read from
// the grid's column styles.
TEST_F(ShellTest, GridTextColumnsStopAtTheirColumnsLength)
{
    // The form is only constructed, neither shown nor given a folder by this test, so the limits
    // must be set by its constructor.
    const FrmMst masters;
    // One row for each grid column of typed text: the grid's object name, the column index as
    // cellStyle() takes it, and the length of the table column behind it.
    const struct {
        const char* grid;
        int col;
        int bytes;
    } cases[] = {
        {"SpdOya", 5, column("T_KEN", "F_NAME")},       {"SpdKo", 5, column("T_SHI", "F_NAME")},
        {"SpdKo", 6, column("T_SHI", "F_PRINT_NAME")}, {"SpdKo", 7, column("T_SHI", "F_HYOJUN_NAME")},
        {"SpdKo", 8, column("T_SHI", "F_KIJUN_NAME")},
    };
    for (const auto& c : cases) {
        // findChild gives null when the name is not found or belongs to a widget of another type.
        const auto* grid = masters.findChild<SpreadGrid*>(QString::fromLatin1(c.grid));
        // ASSERT and not EXPECT, because the next line uses the pointer. A missing grid ends the
        // test, and the cases after it are not looked at.
        ASSERT_NE(grid, nullptr) << c.grid;
        // The row is given as -1 and not as a row number, since the limit is asked of the column.
        EXPECT_EQ(grid->cellStyle(c.col, -1).maxBytes, c.bytes) << c.grid << " column " << c.col;
    }
}
