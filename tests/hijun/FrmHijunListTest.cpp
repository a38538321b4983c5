// The left pane of the registration screen: the filter lists and the listing of catalogue items.
#include "FrmHijunFixture.h"

#include "platform/MessageService.h"

namespace {

// These are the first entries of the four filter lists, the choice that filters nothing. The table
// entry is the wording of mode 2; a screen opened in mode 1 names its own tables instead, as the
// test of a card without tables of the factor kind expects.
const QString kAllHijun = u"(全ての比準表)"_s;
const QString kAllChiiki = u"(全ての地域)"_s;
const QString kAllYouto = u"(全ての用途)"_s;
const QString kAllJyoken = u"(全ての条件)"_s;

// The condition list while no single region kind narrows it, for instance with all regions chosen.
// The order is part of the expectation, since the tests compare the whole list.
QStringList allConditions()
{
    return {kAllJyoken,      u"街路条件"_s,   u"交通・接近条件"_s, u"環境条件"_s,   u"自然的条件"_s,
            u"宅地化条件"_s, u"画地条件"_s,   u"宅地造成条件"_s,   u"行政的条件"_s, u"その他条件"_s};
}

// The individual-factor conditions once a region such as 商業地域 is chosen. Compared with the full
// list, 自然的条件, 宅地化条件 and 宅地造成条件 drop out. The area factors drop 画地条件 as well.
QStringList urbanIndividualConditions()
{
    return {kAllJyoken, u"街路条件"_s, u"交通・接近条件"_s, u"環境条件"_s, u"画地条件"_s, u"行政的条件"_s, u"その他条件"_s};
}

// Sets the fields that tell one table from another and leaves the rest at the defaults of ItemKey.
// The default item is 幅員 under 街路条件, which the tests of listed and saved keys rely on. A kbn of 1
// stands for individual factors, 2 for area factors.
ItemKey keyOf(const QString& hijun, qint32 chiiki, const QString& youto, qint32 kbn = 1)
{
    ItemKey key;
    key.hijun = hijun;
    key.chiiki = chiiki;
    key.youto = youto;
    key.kbn = kbn;
    return key;
}

// The tables of the card-storage folder: names, region kinds and uses of both factor kinds, one
// use the catalogue does not know.
void seedStorage(const HijunDb& db)
{
    db.addItem(keyOf(u"表A"_s, 1, u"優良住宅地域"_s));
    // The same table, region and use again as area factors, so that a change of the factor kind
    // finds 表A on both sides and can keep the choice.
    db.addItem(keyOf(u"表A"_s, 1, u"優良住宅地域"_s, 2));
    // This use reaches the use list because a stored row names it, but the catalogue has no items
    // for it, so it lists nothing.
    db.addItem(keyOf(u"表A"_s, 1, u"謎地域"_s));
    db.addItem(keyOf(u"表B"_s, 3, u"普通商業地域"_s));
    db.addItem(keyOf(u"表B"_s, 1, u"標準住宅地域"_s));
    // Stored for area factors alone: the list of individual-factor tables must leave 表C out, and
    // switching back to individual factors must drop it as a choice.
    db.addItem(keyOf(u"表C"_s, 1, u"優良住宅地域"_s, 2));
    db.addItem(keyOf(u"表D"_s, 5, u"大中規模開発地域"_s));
}

// Two neighbourhoods (symbols 3 and 1) and two similar regions, one of them tied to no
// neighbourhood that exists.
void seedCard(const CardDb& card, const HijunDb& hijun)
{
    // Code and symbol differ on purpose: code 1 has symbol 3 and code 2 has symbol 1. A screen
    // that mixed the two up, or listed in code order, would fail the comparisons.
    card.addJyokyo(1, 3, 1, u"優良住宅地域"_s);
    card.addJyokyo(2, 1, 3, u"普通商業地域"_s);
    // The last argument is the code of the neighbourhood, not its symbol: code 1 is neighbourhood
    // 3, so the list shows R1-近隣地域3. R0 points at code 99, which no neighbourhood has.
    card.addRuiji(1, u"R1"_s, 1);
    card.addRuiji(2, u"R0"_s, 99);
    ItemKey key;
    for (const QString& name : {u"表K"_s, u"表L"_s}) {
        key.hijun = name;
        hijun.addItem(key);
    }
    // The key is reused, so 表M differs from 表K and 表L in its name and factor kind alone. It stays
    // out of the table list until area factors are chosen.
    key.hijun = u"表M"_s;
    key.kbn = 2;
    hijun.addItem(key);
}

// Takes one column out of rows joined with a bar. A row that is too short gives an empty string
// instead of failing here, so the comparison in the test reports it.
QStringList column(const QStringList& rows, int index)
{
    QStringList out;
    for (const QString& row : rows)
        out << row.split(u'|').value(index);
    return out;
}

// The key of an entry is kept in the user data of its first column. The row must exist, because
// topLevelItem gives null beyond the end and the result is used unchecked.
HijunItemKey entryKey(FrmHijun* screen, int row)
{
    return child<QTreeWidget>(screen, u"Lvw"_s)->topLevelItem(row)->data(0, Qt::UserRole).value<HijunItemKey>();
}

// Index 0 is individual factors and index 1 area factors, one less than the stored kbn. Setting
// the button from code does not emit its click signal, so the handler is called by hand after the
// button has its new state.
void chooseKbn(FrmHijun* screen, int index)
{
    child<QRadioButton>(screen, u"OptKbn%1"_s.arg(index))->setChecked(true);
    screen->OptKbn_Click();
}

} // namespace

// The steps run one after the other on the same screen, so each starts from the choices the
// earlier ones left. Their order therefore matters.
TEST_F(FrmHijunTest, StorageFilterListsFollowEachChoice)
{
    seedStorage(*storageDb);
    FrmHijun* screen = open(storage.path(), 2);
    struct Step {
        QString combo; // "" for the lists as opened
        QString choice;
        // The expected entries of the four lists after the step. An empty list here means that the
        // step does not compare that combo, not that the combo should be empty.
        QStringList hijun, chiiki, youto, jyoken;
    };
    // 表C is missing from the opened list because it holds area factors. In the two table steps the
    // lower lists may be expected at their first entry because nothing was chosen below before 表B,
    // and 表D has no commercial area to keep.
    const Step steps[] = {
        {QString(), QString(), {kAllHijun, u"表A"_s, u"表B"_s, u"表D"_s},
         {kAllChiiki, u"住宅地域"_s, u"商業地域"_s, u"宅地見込地地域"_s},
         // by the use's number within its kind: the unknown name first, ties in region-kind order
         {kAllYouto, u"謎地域"_s, u"優良住宅地域"_s, u"大中規模開発地域"_s, u"標準住宅地域"_s, u"普通商業地域"_s},
         allConditions()},
        {u"CboHijun"_s, u"表B"_s, {}, {kAllChiiki, u"住宅地域"_s, u"商業地域"_s},
         {kAllYouto, u"標準住宅地域"_s, u"普通商業地域"_s}, allConditions()},
        {u"CboChiiki"_s, u"商業地域"_s, {}, {}, {kAllYouto, u"普通商業地域"_s}, urbanIndividualConditions()},
        {u"CboYouto"_s, u"普通商業地域"_s, {}, {}, {}, urbanIndividualConditions()},
        {u"CboHijun"_s, u"表D"_s, {}, {kAllChiiki, u"宅地見込地地域"_s}, {kAllYouto, u"大中規模開発地域"_s}, allConditions()},
        {u"CboChiiki"_s, u"宅地見込地地域"_s, {}, {}, {kAllYouto, u"大中規模開発地域"_s},
         {kAllJyoken, u"画地条件"_s, u"行政的条件"_s, u"その他条件"_s}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE((step.combo + u" "_s + step.choice).toStdString());
        if (!step.combo.isEmpty())
            choose(screen, step.combo, step.choice);
        // From the top list to the bottom one, the direction in which a choice refills the others.
        // The flag in the loop below depends on this order.
        const std::pair<const char*, const QStringList*> lists[] = {
            {"CboHijun", &step.hijun}, {"CboChiiki", &step.chiiki}, {"CboYouto", &step.youto}, {"CboJyoken", &step.jyoken}};
        bool below = false;
        for (const auto& [name, expected] : lists) {
            auto* combo = child<QComboBox>(screen, QString::fromLatin1(name));
            if (!expected->isEmpty()) {
                EXPECT_EQ(comboTexts(combo), *expected) << name;
            }
            if (below) {
                EXPECT_EQ(combo->currentIndex(), 0) << name << ": the lists below a choice start at their first entry";
            }
            // Updated after the check, so the chosen list itself is exempt. For a choice in
            // CboChiiki the flag turns true there, and CboYouto and CboJyoken must then stand at
            // index 0. In the opening step it turns true after CboHijun.
            below = below || QString::fromLatin1(name) == step.combo || step.combo.isEmpty();
        }
    }
}

// Choosing a table keeps the region, use and condition chosen where the table has them.
TEST_F(FrmHijunTest, ChoosingATableKeepsTheOtherChoicesThatRemain)
{
    seedStorage(*storageDb);
    FrmHijun* screen = open(storage.path(), 2);
    const auto chosen = [screen] {
        QStringList texts;
        for (const char* name : {"CboChiiki", "CboYouto", "CboJyoken"})
            texts << child<QComboBox>(screen, QString::fromLatin1(name))->currentText();
        return texts;
    };
    // Chosen from top to bottom, because a choice refills the lists below it and could undo one
    // made there earlier.
    choose(screen, u"CboHijun"_s, u"表B"_s);
    choose(screen, u"CboChiiki"_s, u"商業地域"_s);
    choose(screen, u"CboYouto"_s, u"普通商業地域"_s);
    choose(screen, u"CboJyoken"_s, u"環境条件"_s);
    // The steps build on each other. 表A loses the commercial area and its use, and going back to
    // 表B does not bring them back although 表B has both: a choice that was dropped is not
    // remembered. The condition survives throughout.
    const struct {
        QString table;
        QStringList chosen;
    } steps[] = {
        {kAllHijun, {u"商業地域"_s, u"普通商業地域"_s, u"環境条件"_s}},
        {u"表A"_s, {kAllChiiki, kAllYouto, u"環境条件"_s}}, // 表A has no commercial area
        {u"表B"_s, {kAllChiiki, kAllYouto, u"環境条件"_s}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.table.toStdString());
        choose(screen, u"CboHijun"_s, step.table);
        EXPECT_EQ(chosen(), step.chosen);
    }
}

TEST_F(FrmHijunTest, FactorKindChangeRefillsTheListsAndKeepsTheChoicesThatRemain)
{
    seedStorage(*storageDb);
    FrmHijun* screen = open(storage.path(), 2);
    choose(screen, u"CboHijun"_s, u"表A"_s);
    choose(screen, u"CboChiiki"_s, u"住宅地域"_s);
    choose(screen, u"CboYouto"_s, u"優良住宅地域"_s);
    choose(screen, u"CboJyoken"_s, u"環境条件"_s);
    const auto chosen = [screen] {
        QStringList texts;
        for (const char* name : {"CboHijun", "CboChiiki", "CboYouto", "CboJyoken"})
            texts << child<QComboBox>(screen, QString::fromLatin1(name))->currentText();
        return texts;
    };

    // 表A is stored with this region and use for area factors too, so all four choices can stay. 表B
    // and 表D have no area factors and leave the list, while 表C enters it.
    chooseKbn(screen, 1);
    EXPECT_EQ(comboTexts(child<QComboBox>(screen, u"CboHijun"_s)), (QStringList{kAllHijun, u"表A"_s, u"表C"_s}));
    EXPECT_EQ(chosen(), (QStringList{u"表A"_s, u"住宅地域"_s, u"優良住宅地域"_s, u"環境条件"_s}));
    EXPECT_EQ(comboTexts(child<QComboBox>(screen, u"CboJyoken"_s)),
              (QStringList{kAllJyoken, u"街路条件"_s, u"交通・接近条件"_s, u"環境条件"_s, u"行政的条件"_s, u"その他条件"_s}))
        << "the area-factor conditions of the region kind";

    // Now the table is one that exists for area factors alone, while its region and use are also
    // found in 表A for individual factors. On the way back just the table choice should be lost.
    choose(screen, u"CboHijun"_s, u"表C"_s);
    choose(screen, u"CboChiiki"_s, u"住宅地域"_s);
    choose(screen, u"CboYouto"_s, u"優良住宅地域"_s);
    choose(screen, u"CboJyoken"_s, u"街路条件"_s);
    chooseKbn(screen, 0);
    EXPECT_EQ(chosen(), (QStringList{kAllHijun, u"住宅地域"_s, u"優良住宅地域"_s, u"街路条件"_s}))
        << "a table without individual factors gives way to the first entry";
    // Refilling the lists leaves its loading text in the status bar. A finished listing, by
    // contrast, is expected to leave the bar empty.
    EXPECT_EQ(MainFrame::SBarMsg(), u"比準表の一覧を読み込んでいます。"_s);
}

TEST_F(FrmHijunTest, StorageListingOffersTheCatalogueItemsOfTheChosenTables)
{
    seedStorage(*storageDb);
    // The catalogue items of 画地条件 for 表D. Mode 1 lists all four; mode 2 leaves out the second, the
    // 接面のとき variant, which is why the cases pick indexes 0, 2 and 3.
    const QStringList roadItems{u"道路の位置・規模・系統等"_s, u"道路の位置・規模・系統等-接面のとき"_s,
                                u"画地の形状・間口・奥行等"_s, u"高圧線下地"_s};
    struct Case {
        qint32 mode;
        QString hijun, chiiki, youto, jyoken;
        QStringList items; // column 0 of the listed entries
    };
    const Case cases[] = {
        {2, u"表A"_s, u"住宅地域"_s, u"優良住宅地域"_s, u"街路条件"_s, {u"系統及び連続性"_s, u"幅員"_s, u"舗装"_s}},
        {1, u"表A"_s, u"住宅地域"_s, u"優良住宅地域"_s, u"街路条件"_s, {u"系統及び連続性"_s, u"幅員"_s, u"舗装"_s}},
        // items without ranks (袋地, 崖地等) are no comparison-table items
        {2, u"表A"_s, u"住宅地域"_s, u"優良住宅地域"_s, u"画地条件"_s,
         {u"地積"_s, u"間口狭小"_s, u"奥行逓減"_s, u"奥行短小"_s, u"奥行長大"_s, u"不整形地"_s, u"三角地"_s, u"方位"_s,
          u"高低"_s, u"角地"_s, u"準角地"_s, u"二方路"_s, u"三方路"_s, u"無道路地"_s, u"私道減価"_s, u"高圧線下地"_s,
          u"その他１"_s, u"その他２"_s}},
        {2, u"表D"_s, u"宅地見込地地域"_s, u"大中規模開発地域"_s, u"画地条件"_s,
         {roadItems[0], roadItems[2], roadItems[3]}},
        {1, u"表D"_s, u"宅地見込地地域"_s, u"大中規模開発地域"_s, u"画地条件"_s, roadItems},
        {2, u"表A"_s, u"住宅地域"_s, u"謎地域"_s, kAllJyoken, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(u"mode %1 %2 %3"_s.arg(c.mode).arg(c.youto, c.jyoken).toStdString());
        // Every case opens its own screen, so the choices of the case before cannot influence the
        // lists.
        FrmHijun* screen = open(storage.path(), c.mode);
        choose(screen, u"CboHijun"_s, c.hijun);
        choose(screen, u"CboChiiki"_s, c.chiiki);
        choose(screen, u"CboYouto"_s, c.youto);
        choose(screen, u"CboJyoken"_s, c.jyoken);
        screen->CsCmdSearch_Click();
        const QStringList rows = listed(screen);
        EXPECT_EQ(column(rows, 0), c.items);
        for (const QString& row : rows) {
            EXPECT_EQ(row.section(u'|', 1, 1), c.hijun);
            // Column 2, the registration mark, is passed over here. A section without an end runs
            // to the last column, so one comparison covers condition, use and region, for example
            // 街路条件|優良住宅地域|住宅地域. The case with all conditions expects no rows and never gets here.
            EXPECT_EQ(row.section(u'|', 3), c.jyoken + u"|"_s + c.youto + u"|"_s + c.chiiki);
        }
        EXPECT_EQ(MainFrame::SBarMsg(), QString());
        EXPECT_TRUE(screen->isEnabled());
        screen->close();
        // Pending deletions are carried out now, before the next case opens its screen.
        runDeferredDeletes();
    }

    // Just the condition is chosen; table, region and use stay at their all entries, so the
    // listing has to walk through the stored tables itself.
    FrmHijun* screen = open(storage.path(), 2);
    choose(screen, u"CboJyoken"_s, u"街路条件"_s);
    screen->CsCmdSearch_Click();
    EXPECT_EQ(headers(screen), (QStringList{u"要因項目名"_s, u"比準表名"_s, u"登録"_s, u"条件名"_s, u"用途名"_s, u"地域名"_s}));
    const QStringList rows = listed(screen);
    QStringList tables;
    for (const QString& row : rows) {
        // Columns 5 and 4 are swapped to read table, region, use. Each combination is kept once,
        // in the order it first appears, so the items of one table collapse to a single line while
        // 表B still counts twice, once per region.
        const QString table = row.section(u'|', 1, 1) + u"|"_s + row.section(u'|', 5, 5) + u"|"_s + row.section(u'|', 4, 4);
        if (!tables.contains(table))
            tables << table;
    }
    EXPECT_EQ(tables, (QStringList{u"表A|住宅地域|優良住宅地域"_s, u"表B|住宅地域|標準住宅地域"_s, u"表B|商業地域|普通商業地域"_s}))
        << "every stored table of the factor kind; 表D has no street conditions, 謎地域 no catalogue group";
    // The second row is 幅員 of the first table, which is exactly the item that a default key
    // describes.
    EXPECT_EQ(entryKey(screen, 1), ItemKey{}.key());
}

TEST_F(FrmHijunTest, ListingRefusesAMissingChoice)
{
    seedStorage(*storageDb);
    FrmHijun* screen = open(storage.path(), 2);
    const std::pair<const char*, QString> cases[] = {
        {"CboHijun", u"比準表名が指定されていません"_s},
        {"CboChiiki", u"地域が指定されていません"_s},
        {"CboYouto", u"用途が指定されていません"_s},
        {"CboJyoken", u"条件が指定されていません"_s},
    };
    for (const auto& [name, warning] : cases) {
        SCOPED_TRACE(name);
        // Brings back the entry that the round before set to nothing, and the search then fills
        // the list. Without rows here, the check for an emptied list after the refusal would prove
        // nothing.
        screen->RefreshFilters();
        screen->CsCmdSearch_Click();
        ASSERT_FALSE(listed(screen).isEmpty());
        auto* combo = child<QComboBox>(screen, QString::fromLatin1(name));
        combo->setCurrentIndex(-1);
        // Created after the successful search and given one answer, so that the box counted below
        // can come from the refused search alone.
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        screen->CsCmdSearch_Click();
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, warning);
        EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Warning);
        EXPECT_TRUE(listed(screen).isEmpty());
        EXPECT_EQ(screen->focusWidget(), combo) << "the focus goes to the list";
    }
}

TEST_F(FrmHijunTest, CardFolderFiltersChooseTheSideAndTheRegionOfTheCard)
{
    seedCard(*cardDb, *cardHijun);
    FrmHijun* screen = open(card.path(), 2);
    auto* hijun = child<QComboBox>(screen, u"CboHijun"_s);
    auto* chiiki = child<QComboBox>(screen, u"CboChiiki"_s);
    auto* youto = child<QComboBox>(screen, u"CboYouto"_s);
    auto* jyoken = child<QComboBox>(screen, u"CboJyoken"_s);
    EXPECT_EQ(comboTexts(hijun), (QStringList{kAllHijun, u"表K"_s, u"表L"_s}));
    EXPECT_EQ(comboTexts(chiiki), (QStringList{u"近隣地域"_s, u"類似地域"_s}));
    // Sorted by symbol: in code order 3 would come before 1. The first one is selected on opening,
    // so the conditions below are those of commercial neighbourhood 1.
    EXPECT_EQ(comboTexts(youto), (QStringList{u"1"_s, u"3"_s}));
    EXPECT_EQ(comboTexts(jyoken), urbanIndividualConditions()) << "the conditions of neighbourhood 1, a commercial area";
    EXPECT_EQ(jyoken->currentIndex(), 0);

    choose(screen, u"CboChiiki"_s, u"類似地域"_s);
    EXPECT_EQ(comboTexts(youto), (QStringList{u"R0"_s, u"R1-近隣地域3"_s})) << "R0's neighbourhood is missing";
    EXPECT_EQ(comboTexts(jyoken), QStringList{kAllJyoken});
    // The all entry is there but not selected. That is what makes the search below stop with the
    // warning about the condition instead of listing with an unknown region kind.
    EXPECT_EQ(jyoken->currentIndex(), -1) << "no region kind for R0";
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        screen->CsCmdSearch_Click();
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, u"条件が指定されていません"_s);
    }

    choose(screen, u"CboYouto"_s, u"R1-近隣地域3"_s);
    choose(screen, u"CboJyoken"_s, u"街路条件"_s);
    // Side, region and condition are chosen again after the table, so this listing does not depend
    // on the table change keeping them. That is asserted separately further down.
    choose(screen, u"CboHijun"_s, u"表L"_s);
    choose(screen, u"CboChiiki"_s, u"類似地域"_s);
    choose(screen, u"CboYouto"_s, u"R1-近隣地域3"_s);
    choose(screen, u"CboJyoken"_s, u"街路条件"_s);
    screen->CsCmdSearch_Click();
    EXPECT_EQ(headers(screen), (QStringList{u"要因項目名"_s, u"比準表名"_s, u"登録"_s, u"条件名"_s, u"近・類区分"_s, u"符号"_s,
                                            u"用途名"_s, u"地域名"_s}));
    EXPECT_EQ(listed(screen), (QStringList{u"系統及び連続性|表L|未登録|街路条件|類似地域|R1-近隣地域3|優良住宅地域|住宅地域"_s,
                                           u"幅員|表L|未登録|街路条件|類似地域|R1-近隣地域3|優良住宅地域|住宅地域"_s,
                                           u"舗装|表L|未登録|街路条件|類似地域|R1-近隣地域3|優良住宅地域|住宅地域"_s}));
    // The key holds the bare symbol R1, not the combo text with its neighbourhood, and the
    // neighbourhood number stays at its default. For a neighbourhood the reverse holds: jr is 1
    // and jyokyo carries the symbol, as in the check of row 3 below.
    EXPECT_EQ(entryKey(screen, 0),
              (ItemKey{.jr = 2, .ruiji = u"R1"_s, .hijun = u"表L"_s, .komoku = u"系統及び連続性"_s}.key()));

    // Another table keeps the side, region and condition chosen.
    choose(screen, u"CboHijun"_s, kAllHijun);
    EXPECT_EQ(chiiki->currentText(), u"類似地域"_s);
    EXPECT_EQ(youto->currentText(), u"R1-近隣地域3"_s);
    EXPECT_EQ(jyoken->currentText(), u"街路条件"_s);

    // Every table of the card for neighbourhood 3.
    choose(screen, u"CboChiiki"_s, u"近隣地域"_s);
    choose(screen, u"CboYouto"_s, u"3"_s);
    choose(screen, u"CboJyoken"_s, u"街路条件"_s);
    screen->CsCmdSearch_Click();
    // Tables come one after the other with three street items each, so row 3 is the first item of
    // 表L.
    EXPECT_EQ(column(listed(screen), 1), (QStringList{u"表K"_s, u"表K"_s, u"表K"_s, u"表L"_s, u"表L"_s, u"表L"_s}));
    EXPECT_EQ(entryKey(screen, 3), (ItemKey{.jr = 1, .jyokyo = 3, .hijun = u"表L"_s, .komoku = u"系統及び連続性"_s}.key()));

    chooseKbn(screen, 1);
    EXPECT_EQ(comboTexts(chiiki), QStringList{u"近隣地域"_s}) << "area factors belong to neighbourhoods only";
    EXPECT_EQ(comboTexts(hijun), (QStringList{kAllHijun, u"表M"_s}));
}

TEST_F(FrmHijunTest, CardWithoutNeighbourhoodsHasNothingToList)
{
    // The card does have a table, so the missing neighbourhood is the one thing that can stop the
    // listing.
    cardHijun->addItem(ItemKey{});
    FrmHijun* screen = open(card.path(), 2);
    EXPECT_TRUE(comboTexts(child<QComboBox>(screen, u"CboYouto"_s)).isEmpty());
    EXPECT_EQ(child<QComboBox>(screen, u"CboJyoken"_s)->currentIndex(), -1);
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    // Use and condition are both unselected, yet a single box is expected. The missing use is
    // reported first and the listing ends there.
    screen->CsCmdSearch_Click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u"用途が指定されていません"_s);
}

TEST_F(FrmHijunTest, RefreshingTheFiltersListsAgainAndSelectsTheOpenItem)
{
    seedStorage(*storageDb);
    FrmHijun* screen = open(storage.path(), 2);
    choose(screen, u"CboHijun"_s, u"表A"_s);
    choose(screen, u"CboJyoken"_s, u"街路条件"_s);
    screen->CsCmdSearch_Click();
    openEntry(screen, u"舗装"_s);
    // With the selection cleared, the entry found selected below can only have been selected by
    // the refresh.
    child<QTreeWidget>(screen, u"Lvw"_s)->clearSelection();

    screen->RefreshFilters();
    auto* list = child<QTreeWidget>(screen, u"Lvw"_s);
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(list->selectedItems().first()->text(0), u"舗装"_s);
    // 表A is also stored for 謎地域, which adds no rows, so the three street items of 優良住宅地域 remain.
    EXPECT_EQ(listed(screen).size(), 3) << "the remembered choices hold";
    EXPECT_EQ(MainFrame::SBarMsg(), QString());
}

TEST_F(FrmHijunTest, NamesWithQuotesAreFilteredListedAndSaved)
{
    // Holds a single and a double quote, either of which could end a text literal early if the
    // name went into a statement unescaped.
    const ItemKey key = keyOf(u"表'甲\""_s, 1, u"優良住宅地域"_s);
    storageDb->addItem(key);
    storageDb->addItem(keyOf(u"表A"_s, 1, u"優良住宅地域"_s));
    FrmHijun* screen = open(storage.path(), 2);
    choose(screen, u"CboHijun"_s, key.hijun);
    EXPECT_EQ(comboTexts(child<QComboBox>(screen, u"CboYouto"_s)), (QStringList{kAllYouto, u"優良住宅地域"_s}));
    choose(screen, u"CboJyoken"_s, u"街路条件"_s);
    screen->CsCmdSearch_Click();
    EXPECT_EQ(column(listed(screen), 1), (QStringList{key.hijun, key.hijun, key.hijun}));
    openEntry(screen, u"幅員"_s);
    EXPECT_EQ(screen->ItemKey(), key.key());
    ASSERT_TRUE(screen->SaveHijunData());
    auto db = reopen(storage.path());
    ClsTHijunMain item;
    key.into(item);
    ASSERT_TRUE(item.ReadOtherKey(*db));
    // The whole table is counted: the five rank headings of the item just saved are its only rows.
    EXPECT_EQ(numbers(*db, u"SELECT COUNT(*) FROM T_MIDASHI"_s).first(), 5);
}

TEST_F(FrmHijunTest, CardWithoutTablesOfTheFactorKindListsNothing)
{
    cardDb->addJyokyo(1, 3, 1, u"優良住宅地域"_s);
    cardHijun->addItem(keyOf(u"表K"_s, 1, u"優良住宅地域"_s, 2)); // area factors only
    FrmHijun* screen = open(card.path(), 1);
    EXPECT_EQ(comboTexts(child<QComboBox>(screen, u"CboHijun"_s)), QStringList{u"(全ての基準表)"_s});
    screen->CsCmdSearch_Click(); // no box: the choices are complete
    EXPECT_TRUE(listed(screen).isEmpty());
}

// A card with a commercial and a forest neighbourhood, each with its own table: whatever the
// table filter, a region lists and saves only the tables of its region kind and use.
TEST_F(FrmHijunTest, ARegionListsAndSavesOnlyTheTablesOfItsOwnKind)
{
    cardDb->addJyokyo(1, 1, 3, u"普通商業地域"_s);
    cardDb->addJyokyo(2, 2, 6, u"農村林地地域"_s);
    cardHijun->addItem(ItemKey{.jr = 1, .jyokyo = 1, .chiiki = 3, .youto = u"普通商業地域"_s, .hijun = u"飯田商業"_s});
    cardHijun->addItem(ItemKey{.jr = 1, .jyokyo = 2, .chiiki = 6, .youto = u"農村林地地域"_s, .hijun = u"林地"_s,
                               .jyoken = u"交通・接近条件"_s});
    FrmHijun* screen = open(card.path(), 2);
    const struct {
        QString symbol;
        QString jyoken;
        QString table;
    } regions[] = {{u"1"_s, u"街路条件"_s, u"飯田商業"_s}, {u"2"_s, u"交通・接近条件"_s, u"林地"_s}};
    for (const auto& region : regions) {
        SCOPED_TRACE(region.symbol.toStdString());
        choose(screen, u"CboHijun"_s, kAllHijun);
        // The region comes before the condition, because choosing it refills the condition list.
        // The forest region is asked for 交通・接近条件, the condition its stored table has.
        choose(screen, u"CboYouto"_s, region.symbol);
        choose(screen, u"CboJyoken"_s, region.jyoken);
        screen->CsCmdSearch_Click();
        const QStringList tables = column(listed(screen), 1);
        // An empty list would pass the next comparison as 0 equal to 0, so it is ruled out first.
        ASSERT_FALSE(tables.isEmpty());
        EXPECT_EQ(tables.count(region.table), tables.size()) << tables.join(u',').toStdString();
    }

    choose(screen, u"CboYouto"_s, u"1"_s);
    choose(screen, u"CboJyoken"_s, u"街路条件"_s);
    screen->CsCmdSearch_Click();
    openEntry(screen, u"幅員"_s);
    // Puts the forest table together with the commercial region while 幅員 of 飯田商業 is still open.
    // The search has to deal with the open item and then refuse the combination.
    choose(screen, u"CboHijun"_s, u"林地"_s);
    choose(screen, u"CboYouto"_s, u"1"_s);
    {
        // One answer for one box: the open item is already stored, so saving it must not ask or
        // announce anything, and the refusal is the only message.
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        screen->CsCmdSearch_Click(); // saves the open item first
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, u"林地は商業地域－普通商業地域の比準表ではありません。"_s);
    }
    EXPECT_TRUE(listed(screen).isEmpty());
    auto db = reopen(card.path());
    EXPECT_EQ(numbers(*db, u"SELECT COUNT(*) FROM T_MAIN WHERE F_HIJUN_NAME = '林地' AND F_CHIIKI_KBN = 3"_s).first(), 0);
    // The fixture stored this item already. A count of 1 shows that saving wrote to that row and
    // did not add a second one.
    EXPECT_EQ(numbers(*db, u"SELECT COUNT(*) FROM T_MAIN WHERE F_HIJUN_NAME = '飯田商業' AND F_KOMOKU_NAME = '幅員'"_s).first(),
              1);
}
