// The menus and toolbar of each region screen as the user meets them: ids, captions, which
// menus sit on the bar, which tools show and which are disabled, and the toolbar's buttons.
#include "BarSnapshot.h"
#include "regions/FrmChoise.h"
#include "regions/FrmJyokyo.h"
#include "regions/FrmRuiji.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The menus that stay off the bar on every region screen, and the file menu of the lists.
const QStringList kHiddenMenus{
    u"ID_DATA ﾃﾞｰﾀ(&D): ID_DATA_IO ﾃﾞｰﾀ授受(&D)"_s,
    u"ID_HELP ﾍﾙﾌﾟ: ID_HELP_VERSION ﾊﾞｰｼﾞｮﾝ情報(&V)"_s,
    u"ID_TOOL ﾂｰﾙ(&T): ID_TOOL_BACKUP ﾊﾞｯｸｱｯﾌﾟ(&B), ID_TOOL_RESTOR ﾚｽﾄｱ(&R), ID_TOOL_OPTION ｵﾌﾟｼｮﾝ(&O)"_s,
    u"ID_VIEW 表示(&V): "_s,
    u"ID_WINDOW ｳｨﾝﾄﾞｳ(&W): "_s,
};
const QString kFileNoPrint = u"ID_FILE ﾌｧｲﾙ(&F) [bar]: ID_FILE_HOME ﾒﾆｭｰへ戻る(&H), ID_FILE_SAVE 保存(&S), "
                             u"-ID_FILE_PREVIEW 印刷ﾌﾟﾚﾋﾞｭｰ(&R), -ID_FILE_PRINT 印刷(&P), -ID_FILE_COMPACT 修復と最適化(&R)"_s;
const QString kSelection = u"ID_EDIT_SELECT すべて選択(&A), ID_EDIT_SELECTAS 選択の切り替え(&I), ID_EDIT_SELECTCLA 選択の解除(&E)"_s;

QStringList sorted(QStringList lines)
{
    lines.sort();
    return lines << u"TBar: ID_FILE_SAVE"_s;
}

} // namespace

TEST(RegionBars, EachScreenShowsItsMenusAndTools)
{
    const struct {
        const char* screen;
        std::function<QWidget*()> make;
        QStringList bar;
    } cases[] = {
        {"FrmJyokyo", [] { return new FrmJyokyo; },
         sorted(kHiddenMenus + QStringList{kFileNoPrint, u"ID_EDIT 編集(&E) [bar]: ID_EDIT_CUT 削除(&D), "
                                                         u"ID_EDIT_RENAME 名前の変更(&M), "_s + kSelection})},
        {"FrmRuiji", [] { return new FrmRuiji; },
         sorted(kHiddenMenus + QStringList{kFileNoPrint, u"ID_EDIT 編集(&E): "_s + kSelection})},
        {"FrmChoise", [] { return new FrmChoise; },
         sorted(kHiddenMenus + QStringList{
             u"ID_FILE ﾌｧｲﾙ(&F) [bar]: ID_FILE_HOME ﾒﾆｭｰへ戻る(&H), ID_FILE_SAVE 保存(&S), ID_FILE_PREVIEW 印刷ﾌﾟﾚﾋﾞｭｰ(&R), "
             u"ID_FILE_PRINT 印刷(&P), -ID_FILE_COMPACT 修復と最適化(&R)"_s,
             u"ID_EDIT 編集(&E): -ID_EDIT_COPY ｺﾋﾟｰ(&C), -ID_EDIT_PASTE 貼り付け(&V), -ID_EDIT_CUT 削除(&D), "
             u"ID_EDIT_RENAME 名前の変更(&M), "_s + kSelection,
             u"ID_KAIJYO 解除: ID_KAIJYO_JIREI1 事例1解除, ID_KAIJYO_JIREI2 事例2解除, ID_KAIJYO_JIREI3 事例3解除, "
             u"ID_KAIJYO_JIREI4 事例4解除, ID_KAIJYO_JIREI5 事例5解除, ID_KAIJYO_KOUJI 公示地解除, "
             u"ID_KAIJYO_KIJUN 基準地解除, ID_KAIJYO_SHUEKI1 収益1解除, ID_KAIJYO_SHUEKI2 収益2解除, "
             u"ID_KAIJYO_SHUEKI3 収益3解除, ID_KAIJYO_SHUEKI4 収益4解除, ID_KAIJYO_SHUEKI5 収益5解除"_s})},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<QWidget> form(c.make());
        EXPECT_EQ(BarSnapshot(*form), c.bar) << c.screen;
    }
}
