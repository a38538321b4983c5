// The title of every screen that names its card folder, on a card in a folder another system named
// in Shift_JIS (データ): the folder shows as its text, never as the escapes of its bytes.
#include "ShellAppSupport.h"
#include "ShiftJisFolder.h"
#include "AnyAnswer.h"

TEST_F(ProgramTest, EveryScreenTitleShowsAFolderNamedInShiftJisAsItsText)
{
    prepareStorage();
    writeCodeIni();
    // The name is given as raw bytes because they are not valid UTF-8: 0x83 cannot begin a
    // character there, so the same text written as a QString would name a different folder.
    const ShiftJisFolder named(storage.path(), "\x83\x66\x81\x5B\x83\x5E");
    ASSERT_TRUE(named.made());
    makeCard(named.path(), {});
    // Ends with the closing bracket, so a row's head plus this is the whole title, and a title
    // still carrying byte escapes fails the comparison.
    const QString folder = storage.path() + u"/データ】"_s;
    // FrmHijun stands twice because its mode picks the title: 1 gives 基準表作成, 2 gives 比準表作成.
    const struct {
        const char* form;
        qint32 mode;
        QString head;
    } rows[] = {
        {"FrmTitle", 0, u"表題登録:【"_s},
        {"FrmSettei", 0, u"設定:【"_s},
        {"FrmMst", 0, u"ﾏｽﾀ編集:【"_s},
        {"FrmJyokyo", 0, u"近隣地域登録:【"_s},
        {"FrmRuiji", 0, u"類似地域登録:【"_s},
        {"FrmHikaku", 1, u"公示地ﾃﾞｰﾀ登録【"_s},
        {"FrmChoise", 0, u"公示地・基準地・取引事例・収益還元地の選択:【"_s},
        {"FrmHijun", 1, u"基準表作成:【"_s},
        {"FrmHijun", 2, u"比準表作成:【"_s},
        {"FrmHijunSettei", 0, u"比準計算設定:【"_s},
        {"FrmJitenShusei", 0, u"時点修正変動率認定表:【"_s},
        {"FrmHyojunKakaku", 0, u"標準価格調書作成:【"_s},
        {"FrmKakusa", 3, u"地域要因格差算定:【"_s},
        {"FrmHijunKakaku", 0, u"比準価格算出:【"_s},
        {"FrmRuijiGaiyo", 0, u"類似地域概要説明書作成:【"_s},
        {"FrmBaishuKakaku", 1, u"買収地価格調書作成（分類明細）:【"_s},
        {"FrmChosei", 0, u"土地価格調整内訳表:【"_s},
        {"FrmShuekiChoku", 0, u"収益価格算出表(直接):【"_s},
        {"FrmShuekiKan", 0, u"収益価格算出表(間接):【"_s},
        {"FrmSekisan", 0, u"積算価格算出表:【"_s},
        {"FrmHyokaPrint", 0, u"評価書印刷:【"_s},
        {"FrmKobetsuSettei", 0, u"調査日等登録:【"_s},
    };
    QWidget opener;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.form);
        AnyAnswer answers;
        QWidget* form = MduMain::CreateFormByName(QString::fromLatin1(row.form));
        auto* screen = qobject_cast<ScreenForm*>(form);
        // A name that creates no form, or one that is no ScreenForm, casts to null and ends the
        // whole test here, before Disp is called on it.
        ASSERT_TRUE(screen);
        screen->Disp(&opener, named.path(), row.mode);
        EXPECT_EQ(screen->windowTitle(), row.head + folder);
        MduMain::UnloadFormInstance(form);
        runDeferredDeletes();
    }
}
