// The criteria pages print the table a region adopts, whichever way its record stores the names:
// the individual pages of a neighbourhood and of its similar region and the area page, printed in
// page order and bound region by region.
#include "AdoptionStates.h"
#include "KijunTestSupport.h"
#include "reports/kit/MduPrint.h"
#include "reports/runs/ClsRpt_CoRpt.h"
#include "reports/sheets/SurveyItems.h"
#include "ScriptedMessages.h"

namespace {

using AdoptionStates::kFirst;
using AdoptionStates::kSecond;

const QString kUse = u"田地地域"_s;
constexpr qint32 kKind = 7;

struct AdoptedTablePages : KijunCard {
    qint32 neighbourhood = 0;

    // Neighbourhood 1 and its similar region A; tables 表A and 表B each hold an individual item of
    // both and an area item of the neighbourhood, with cells that tell the tables apart.
    void SetUp() override
    {
        KijunCard::SetUp();
        CaseDb::createHikaku(dir.path())->close(); // the bound run prepares the factor sets
        neighbourhood = CaseDb::addNeighbourhood(*card, 1, kKind, kUse, {{"F_HYOJUN_FUGOU", 3}});
        CaseDb::addSimilar(*card, neighbourhood, u"A"_s, 1);
        for (const QString& table : {kFirst, kSecond}) {
            addItem({1, kKind, kUse, table, 1, 1}, u"交通・接近条件"_s, u"最寄集落への接近性"_s, {{1, 2, individual(table, false)}});
            addItem({1, kKind, kUse, table, 2, 0, u"A"_s}, u"交通・接近条件"_s, u"最寄集落への接近性"_s,
                    {{1, 2, individual(table, true)}});
            addItem({2, kKind, kUse, table, 1, 1}, u"自然的条件"_s, u"土壌の良否"_s, {{1, 1, table + u"の地域"_s}});
        }
    }
    // The individual cell of the table: of the neighbourhood or of the similar region.
    static QString individual(const QString& table, bool similar)
    {
        return QString::number((table == kFirst ? 100 : 200) + (similar ? 50 : 0));
    }

    // The first individual page of the neighbourhood and of the similar region, and the area page:
    // the cell each printed.
    struct Printed {
        QString neighbourhood, similar, area;
    };
    static Printed printed(RecordedPages& pages)
    {
        Printed out;
        for (size_t i = 0; i < pages.pages.size(); ++i) {
            const SurveyRecordingPage& page = pages.page(i);
            if (page.has(u"F_DATA6_1"_s) && out.area.isEmpty())
                out.area = page.text(u"F_DATA6_1"_s);
            if (!page.has(u"F_DATA1_1"_s))
                continue;
            QString& side = page.text(u"F_CHIIKI"_s).contains(u"類似地域"_s) ? out.similar : out.neighbourhood;
            if (side.isEmpty())
                side = page.text(u"F_DATA1_1"_s);
        }
        return out;
    }
};

TEST_F(AdoptedTablePages, TheCriteriaPagesPrintTheTableARegionAdopts)
{
    for (const AdoptionStates::State& state : AdoptionStates::All()) {
        SCOPED_TRACE(state.label);
        for (const char* table : {"T_JYOKYO", "T_RUIJI"})
            card->execute(u"UPDATE %1 SET F_HYOJUN_HIJUN_NAME = ?, F_CHIIKI_HIJUN_NAME = ?"_s.arg(QLatin1String(table)),
                          {state.hyojun, state.chiiki});
        const Printed expected{individual(state.kobetsu, false), individual(state.kobetsu, true), state.area + u"の地域"_s};
        const struct {
            const char* run;
            void (*print)(ClsRpt_CoRpt&);
        } runs[] = {
            {"in page order",
             [](ClsRpt_CoRpt& rpt) {
                 rpt.PrintKijunKobetsuAll(MduPrint::ePreview);
                 rpt.PrintKijunChiikiAll(MduPrint::ePreview);
             }},
            {"bound by region",
             [](ClsRpt_CoRpt& rpt) {
                 rpt.PrintEnable(9, true);
                 rpt.PrintEnable(11, true);
                 rpt.PrintJyunban(MduPrint::ePreview);
             }},
        };
        for (const auto& r : runs) {
            SCOPED_TRACE(r.run);
            RecordedPages pages;
            {
                ClsRpt_CoRpt rpt;
                rpt.DBPath(dir.path());
                rpt.Context().SetPages(&pages);
                r.print(rpt);
            }
            const Printed got = printed(pages);
            EXPECT_EQ(got.neighbourhood, expected.neighbourhood);
            EXPECT_EQ(got.similar, expected.similar);
            EXPECT_EQ(got.area, expected.area);
        }
    }
}

// The survey pages name the table a region adopts where a factor it ranks has no item in that
// table: the neighbourhood's individual page (against its land) and its area page (against its
// similar region), each ranking one item neither table holds.
TEST_F(AdoptedTablePages, TheSurveyPagesNameTheTableARegionAdoptsForAFactorItLacks)
{
    card->execute(u"INSERT INTO T_TAISHO (F_CODE, F_JYOKYO_CODE, F_FUGOU, F_GYO) VALUES (1, ?, 'X', 1)"_s, {neighbourhood});
    qint32 code = 0;
    const auto rankUnheld = [&](SurveyItems::Factor factor, const QString& table, const QString& held) {
        const SurveyItems::Family& family = *SurveyItems::Find(factor, kKind);
        for (const SurveyItems::Page& page : family.pages)
            for (const SurveyItems::Item& item : page.items) {
                QStringList words = family.rankWords(item, kUse);
                words.removeAll(QString());
                if (item.item == held || words.isEmpty())
                    continue;
                card->execute(u"INSERT INTO %1 (F_CODE, F_PARENT_CODE, F_JYOKEN_NAME, F_KOMOKU_NAME, F_PRINT_KBN, F_RANK) "
                              u"VALUES (?, ?, ?, ?, 0, ?)"_s.arg(table),
                              {++code, neighbourhood, item.cond, item.item, words.first().section(u'|', 0, 0)});
                return;
            }
        FAIL() << "no item to rank";
    };
    rankUnheld(SurveyItems::Factor::Kobetsu, u"T_JYOKYO_HYOJUN"_s, u"最寄集落への接近性"_s);
    rankUnheld(SurveyItems::Factor::Chiiki, u"T_JYOKYO_CHIIKI"_s, u"土壌の良否"_s);

    for (const AdoptionStates::State& state : AdoptionStates::All()) {
        SCOPED_TRACE(state.label);
        card->execute(u"UPDATE T_JYOKYO SET F_HYOJUN_HIJUN_NAME = ?, F_CHIIKI_HIJUN_NAME = ?"_s, {state.hyojun, state.chiiki});
        RecordedPages pages;
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        {
            ClsRpt_CoRpt rpt;
            rpt.DBPath(dir.path());
            rpt.Context().SetPages(&pages);
            rpt.PrintEnable(8, true);
            rpt.PrintEnable(10, true);
            rpt.PrintJyunban(MduPrint::ePreview);
            rpt.Context().Run().TellNotes();
        }
        ASSERT_EQ(boxes.shown().size(), 1);
        const QString told = boxes.shown().first().text;
        for (const auto& [kind, table] : {std::pair{u"：個別的要因"_s, state.kobetsu}, std::pair{u"：地域要因"_s, state.area}}) {
            const auto named = [&](const QString& t) { return told.contains(u"比準表「"_s + t + u"」に近隣地域1の項目がありません"_s + kind); };
            EXPECT_TRUE(named(table)) << told.toStdString();
            EXPECT_FALSE(named(table == kFirst ? kSecond : kFirst)) << told.toStdString();
        }
    }
}

} // namespace
