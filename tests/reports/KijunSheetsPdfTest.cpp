// Report pages 9 and 11 of a card with a neighbourhood of every region kind (symbols in reverse
// kind order) and three similar regions, printed to PDF on the shipped templates through the
// builder: the pages come in the order of the symbols, similar regions after all neighbourhoods,
// and carry their headings and values. VALMORA_PDF_DIR keeps the file for a look.
#include "foundation/MduValmora.h"
#include "KijunTestSupport.h"
#include "platform/AppPaths.h"
#include "PrintTestSupport.h"
#include "records/TableRows.h"
#include "reports/runs/ClsRpt_CoRpt.h"
#include "ScriptedMessages.h"

namespace {

struct KijunSheetsPdf : KijunCard {
    TempDir program;

    void SetUp() override
    {
        KijunCard::SetUp();
        AppPaths::setProgramFolder(program.path());
        stageTemplates(program.path());
        const QString uses[] = {u"優良住宅地域"_s, u"別荘地域"_s, u"高度商業地域"_s, u"大工場地域"_s,
                                u"大中規模開発地域"_s, u"都市近郊林地地域"_s, u"田地地域"_s, u"畑地地域"_s};
        qint32 residential = 0, paddy = 0;
        for (qint32 kind = 1; kind <= 8; ++kind) {
            const qint32 symbol = 9 - kind;
            const QString use = uses[kind - 1];
            const qint32 code = CaseDb::addNeighbourhood(*card, symbol, kind, use,
                                                         {{"F_HYOJUN_FUGOU", symbol}, {"F_HYOJUN_HIJUN_NAME", u"個別表"_s},
                                                          {"F_CHIIKI_HIJUN_NAME", u"地域表"_s}});
            fill(KijunItems::Factor::Kobetsu, {1, kind, use, u"個別表"_s, 1, symbol});
            fill(KijunItems::Factor::Chiiki, {2, kind, use, u"地域表"_s, 1, symbol});
            if (kind == 1)
                residential = code;
            if (kind == 7)
                paddy = code;
        }
        CaseDb::addSimilar(*card, residential, u"R2"_s, 2, {{"F_HYOJUN_HIJUN_NAME", u"類似表"_s}});
        CaseDb::addSimilar(*card, residential, u"R1"_s, 1, {{"F_HYOJUN_HIJUN_NAME", u"類似表"_s}});
        CaseDb::addSimilar(*card, paddy, u"S"_s, 1, {{"F_HYOJUN_HIJUN_NAME", u"類似表"_s}});
        fill(KijunItems::Factor::Kobetsu, {1, 1, uses[0], u"類似表"_s, 2, 0, u"R1"_s});
        // The soil labels of the forest sheet give way to their values.
        card->execute(u"UPDATE \"T_TITLE\" SET \"F_PRINT04_DOJO\" = 1"_s);
    }
    void TearDown() override
    {
        AppPaths::setProgramFolder(QString());
        KijunCard::TearDown();
    }

    // Every item of the key's kind: texts "条件r" in text cells, numbers 10 r + c elsewhere.
    void fill(KijunItems::Factor factor, const Key& key)
    {
        dao::Transaction transaction(*hijun);
        for (const KijunItems::Page& page : KijunItems::Find(factor, key.kind)->pages)
            for (const KijunItems::Item& item : page.items) {
                if (!item.printsFor(key.use))
                    continue;
                const int type = item.typeOf(key.use);
                const bool text = (type >= 1 && type <= 6) || type >= 20
                                  || (type == 0 && std::all_of(item.cells.cbegin(), item.cells.cend(), [](const KijunItems::Cell& c) {
                                         return c.kind == KijunItems::CellKind::Text;
                                     }));
                QList<TableCell> cells;
                for (int r = 1; r <= 6; ++r)
                    for (int c = 1; c <= 4; ++c)
                        cells.append({r, c, text ? u"%1%2"_s.arg(item.item.left(4)).arg(r) : QString::number(10 * r + c)});
                addItem(key, item.cond, item.name(key.use), cells);
            }
        transaction.commit();
    }
};

TEST_F(KijunSheetsPdf, Pages9And11)
{
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::No); // do not open the written PDF
    const QString pdf = dir.file(u"kijun.pdf"_s);
    {
        ClsRpt_CoRpt rpt;
        MduPrint::StartPrintJob(rpt.Context().Run(), MduPrint::ePdf, pdf);
        rpt.DBPath(dir.path());
        rpt.PrintKijunKobetsuAll(MduPrint::ePdf);
        rpt.PrintKijunChiikiAll(MduPrint::ePdf);
        MduPrint::EndPrintJob(rpt.Context().Run(), MduPrint::ePdf, 1);
    }
    if (qEnvironmentVariableIsSet("VALMORA_PDF_DIR"))
        QFile::copy(pdf, qEnvironmentVariable("VALMORA_PDF_DIR") + u"/kijun.pdf"_s);
    const QStringList pages = pdfPages(pdf);
    // Page 9: neighbourhoods by symbol (kinds 8 to 1: 2, 2, 3, 1, 1, 2, 1, 3 pages), then S of the
    // paddy fields (2) and R1, R2 of the residential area (3 each). Page 11: kinds 8 to 1 (1, 1,
    // 1, 3, 2, 2, 1, 1).
    ASSERT_EQ(pages.size(), 35);
    const auto has = [&](int page, const QString& text) {
        EXPECT_TRUE(pages.value(page - 1).contains(text)) << "page " << page << " lacks " << text.toStdString();
    };
    const std::pair<int, const char*> headings[] = {
        {1, "同一状況地域 I"}, {3, "同一状況地域 II"}, {5, "同一状況地域 III"}, {8, "同一状況地域 IV"},
        {9, "同一状況地域 V"}, {10, "同一状況地域 VI"}, {12, "同一状況地域 VII"}, {13, "同一状況地域 VIII"},
        {16, "S"}, {18, "R1"}, {21, "R2"},
        {24, "同一状況地域 I"}, {25, "同一状況地域 II"}, {26, "同一状況地域 III"}, {27, "同一状況地域 IV"},
        {30, "同一状況地域 V"}, {32, "同一状況地域 VI"}, {34, "同一状況地域 VII"}, {35, "同一状況地域 VIII"}};
    for (const auto& [page, heading] : headings)
        has(page, QString::fromUtf8(heading));
    for (int page : {16, 18, 21})
        has(page, u"類似地域"_s);
    for (int page = 1; page <= 23; ++page)
        has(page, u"個別格差認定基準表"_s);
    for (int page = 24; page <= 35; ++page)
        has(page, u"地域格差認定基準表"_s);
    // The residential neighbourhood's page 1: 幅員 (type 8, one decimal) and the station item.
    has(13, u"優良住宅地域"_s);
    has(13, u"11.0"_s);
    has(13, u"系統"_s);
    // R1 reads its own table; R2 has none, so its cells keep the template's empty text.
    has(18, u"11.0"_s);
    has(6, u"土壌の良否"_s);
    EXPECT_FALSE(pages.value(20).contains(u"11.0"_s));
}

// The single-region members: the criteria sheet of similar region R1 (its own table, the
// residential kind and use) and the area sheet of the prospective-land neighbourhood.
TEST_F(KijunSheetsPdf, SingleRegionMembers)
{
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::No);
    const QString pdf = dir.file(u"kijun.pdf"_s);
    {
        ClsRpt_CoRpt rpt;
        MduPrint::StartPrintJob(rpt.Context().Run(), MduPrint::ePdf, pdf);
        rpt.DBTerrion(card);
        rpt.DBHijun(hijun);
        ClsTTRRuiji ruiji;
        ASSERT_TRUE(readRow(*card, ruiji, {{u"F_FUGOU"_s, Variant(u"R1"_s)}}));
        rpt.Print09Single(ruiji, 1, u"類似表"_s, u"優良住宅地域"_s, 2, MduPrint::ePdf);
        ClsTTRJyokyo jyokyo;
        ASSERT_TRUE(readRow(*card, jyokyo, {{u"F_CHIIKI_KBN"_s, Variant(qint32(5))}}));
        rpt.Print11Single(jyokyo, MduPrint::ePdf);
        EXPECT_TRUE(rpt.DBOwnedByCaller());
        MduPrint::EndPrintJob(rpt.Context().Run(), MduPrint::ePdf, 1);
    }
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 6);
    EXPECT_TRUE(pages[0].contains(u"類似地域"_s) && pages[0].contains(u"R1"_s) && pages[0].contains(u"11.0"_s));
    EXPECT_TRUE(pages[3].contains(u"地域格差認定基準表"_s) && pages[3].contains(u"同一状況地域 IV"_s));
    EXPECT_TRUE(card->isOpen());
}

} // namespace
