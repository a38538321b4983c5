// The criteria pages print the table a region adopts, whichever way its record stores the names:
// the individual pages of a neighbourhood and of its similar region and the area page, printed in
// page order and bound region by region.
#include "AdoptionStates.h"
#include "KijunTestSupport.h"
#include "reports/kit/MduPrint.h"
#include "reports/runs/ClsRpt_CoRpt.h"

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

} // namespace
