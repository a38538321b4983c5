/*
 * Brings the databases of a folder up to the tables, columns and item names the running program
 * works with. Each converter builds a list of steps, a twelve-digit version key with its actions,
 * and hands it to RunUpgrade with the folder and file name. The actions synchronise or create
 * tables, copy factor items or run UPDATE statements, the latter partly made by the small
 * factories below. The keys ascend in each list and later steps rely on earlier ones, so a new
 * step belongs at the end. Terrion.MDB and Hikaku.MDB also go through AddMissingIndexes once their
 * steps are done.
 */
#include "shell/MduStartUpConvert.h"

#include "foundation/MduMain.h"
#include "hijun/MduHijunVP.h"
#include "records/ClsTHijunMain.h"
#include "records/ClsTHijunSettei.h"
#include "records/ClsTKijun.h"
#include "records/ClsTKouji.h"
#include "records/ClsTToriJirei.h"
#include "records/ClsTTRJitenShuseiCalc.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/ClsTTRTaisho.h"
#include "records/ClsTTRTitle.h"
#include "shell/MduStartUpDB.h"
#include "shell/MduStartUpTables.h"
#include "shell/MduStartUpUpgrade.h"

namespace MduStartUp {

namespace {

// Item copies that split an old item into a kind item ("-区分") and a text item.
const QList<FactorItemCopy> kListA = {
    {8, u"自然的条件", u"災害の危険性", u"災害の危険性-区分", true},
    {8, u"自然的条件", u"災害の危険性-有", u"災害の危険性", false},
    {8, u"行政的条件", u"行政上の規制の程度", u"行政上の規制の程度-区分", true},
    {8, u"行政的条件", u"行政上の規制の程度-有", u"行政上の規制の程度", false},
    {8, u"行政的条件", u"補助金・融資金等の助成の程度", u"補助金・融資金等の助成の程度-区分", true},
    {8, u"行政的条件", u"補助金・融資金等の助成の程度-有", u"補助金・融資金等の助成の程度", false},
    {7, u"行政的条件", u"行政上の規制の程度", u"行政上の規制の程度-区分", true},
    {7, u"行政的条件", u"行政上の規制の程度-有", u"行政上の規制の程度", false},
    {7, u"行政的条件", u"補助金・融資金等の助成の程度", u"補助金・融資金等の助成の程度-区分", true},
    {7, u"行政的条件", u"補助金・融資金等の助成の程度-有", u"補助金・融資金等の助成の程度", false},
};

// The rows work in pairs: the first copies the item to its "-区分" name, the second then fills the
// item's own name from the "-有" or "-有文言" item. Reversed, the second copy would replace the value
// the first still has to read. The converters take this list by position: mid(0, 8) is the whole
// list, mid(0, 6) leaves out the 障害物による障害度 pair. A row inserted further up shifts both cuts, and
// one added at the end is taken by neither.
const QList<FactorItemCopy> kListB = {
    {1, u"環境条件", u"危険施設・処理施設等の有無", u"危険施設・処理施設等の有無-区分", true},
    {1, u"環境条件", u"危険施設・処理施設等の有無-有文言", u"危険施設・処理施設等の有無", false},
    {7, u"自然的条件", u"水害の危険性", u"水害の危険性-区分", true},
    {7, u"自然的条件", u"水害の危険性-有", u"水害の危険性", false},
    {7, u"自然的条件", u"その他の災害の危険性", u"その他の災害の危険性-区分", true},
    {7, u"自然的条件", u"その他の災害の危険性-有", u"その他の災害の危険性", false},
    {7, u"行政的条件", u"障害物による障害度", u"障害物による障害度-区分", true},
    {7, u"行政的条件", u"障害物による障害度-有", u"障害物による障害度", false},
};

// The road item of the factor-row table under its new name.
UpgradeAction renameRoadItem(const QString& table)
{
    // The values bind in the order of the question marks: the new name for SET comes first, the
    // old name for WHERE second. Once renamed, a row no longer matches the WHERE, so a second run
    // changes nothing.
    return ExecuteStep(QStringLiteral("UPDATE %1 SET \"F_KOMOKU_NAME\" = ? WHERE \"F_KOMOKU_NAME\" = ?").arg(dao::quoteIdent(table)),
                       {Variant(QStringLiteral("道路の位置・規模・系統等-接面のとき")), Variant(QStringLiteral("道路の位置・規模・系統等-接面距離"))});
}

// Every row of the table gets 1 in the columns.
UpgradeAction setEveryRow(const QString& table, const QStringList& columns)
{
    // Columns F_A and F_B give SET "F_A" = 1, "F_B" = 1. The list must name at least one column,
    // as an empty SET is no valid SQL.
    QStringList assignments;
    for (const QString& column : columns)
        assignments << dao::quoteIdent(column) + QStringLiteral(" = 1");
    return ExecuteStep(QStringLiteral("UPDATE %1 SET %2").arg(dao::quoteIdent(table), assignments.join(QStringLiteral(", "))));
}

// The era 令和 for masters made before it; an existing row of its boundary day is kept.
bool addReiwa(dao::Database& db)
{
    // The day is stored as one integer, year, month and day in a row: 30 April 2019 is 20190430.
    const Variant boundary(qint32(20190430));
    // The look-up makes the step repeatable: a second run finds the row and inserts nothing. The
    // INSERT names no columns, so its three values must follow the column order of T_ERA.
    if (db.openSnapshot(QStringLiteral("SELECT * FROM \"T_ERA\" WHERE \"F_DISPCODE\" = ?"), {boundary})->eof())
        db.execute(QStringLiteral("INSERT INTO \"T_ERA\" VALUES (?, ?, ?)"),
                   {Variant(qint32(3)), boundary, Variant(QStringLiteral("令和"))});
    return true;
}

// Gives ApplyCorrections the form of an upgrade action. It answers true whenever the call returns,
// so only an exception can mark the step as failed.
bool correctSixthRevision(dao::Database& db)
{
    MduHijunVP::ApplyCorrections(db);
    return true;
}

// These two names serve both to find the file and as an argument of the item copies; the other two
// files are named once in place.
const QString kTerrion = QStringLiteral("Terrion.MDB");
const QString kHikaku = QStringLiteral("Hikaku.MDB");

} // namespace

void ConvertCardDB(const QString& folder)
{
    ConvertTerrionDB(folder);
    ConvertMstDB(folder);
    ConvertHijunDB(folder);
    ConvertHikakuDB(folder);
}

// Unlike the other converters it passes StepErrors::Reported, so ConvertCardDB, which calls it
// first, can go on to the remaining databases after a failed step here.
void ConvertTerrionDB(const QString& folder)
{
    // The synchronising actions are made once and shared by several steps, since T_JYOKYO,
    // T_TAISHO, T_RUIJI and T_TITLE changed more than once.
    const auto jyokyo = Synchronise<ClsTTRJyokyo>();
    const auto taisho = Synchronise<ClsTTRTaisho>();
    const auto ruiji = Synchronise<ClsTTRRuiji>();
    const auto title = Synchronise<ClsTTRTitle>();
    // Within a step the order of actions matters as well: T_JYOKYO is synchronised before
    // setEveryRow, because an UPDATE fails on a column the table does not have. In step
    // 000100010044 the copy with argument 1 takes all eight rows of kListB and the one with
    // argument 2 just the first six.
    const QList<UpgradeStep> steps = {
        {QStringLiteral("000100000003"), {taisho}},
        {QStringLiteral("000100010008"), {jyokyo, taisho, ruiji}},
        {QStringLiteral("000100010014"), {jyokyo, ruiji}},
        {QStringLiteral("000100010018"),
         {jyokyo, setEveryRow(QStringLiteral("T_JYOKYO"),
                              {QStringLiteral("F_JITENSHUSEI_PRINT01"), QStringLiteral("F_JITENSHUSEI_PRINT02"),
                               QStringLiteral("F_JITENSHUSEI_PRINT03"), QStringLiteral("F_JITENSHUSEI_PRINT04"),
                               QStringLiteral("F_JITENSHUSEI_PRINT05"), QStringLiteral("F_JITENSHUSEI_PRINT06"),
                               QStringLiteral("F_JITENSHUSEI_PRINT07"), QStringLiteral("F_JITENSHUSEI_PRINT08")})}},
        {QStringLiteral("000100010020"), {jyokyo}},
        {QStringLiteral("000100010022"), {title, taisho, CreateTableStep(QStringLiteral("T_OPTION02"))}},
        {QStringLiteral("000100010023"), {CreateTableStep(QStringLiteral("T_KOBETSUSETTEI"))}},
        {QStringLiteral("000100010026"), {jyokyo}},
        {QStringLiteral("000100010034"),
         {renameRoadItem(QStringLiteral("T_JYOKYO_HYOJUN")), renameRoadItem(QStringLiteral("T_TAISHO_HYOJUN")),
          renameRoadItem(QStringLiteral("T_RUIJI_HYOJUN"))}},
        {QStringLiteral("000100010041"), {jyokyo, setEveryRow(QStringLiteral("T_JYOKYO"), {QStringLiteral("F_FIRSTROW_KBN")})}},
        {QStringLiteral("000100010042"), {CopyFactorItemsStep(kListA, 1, kTerrion), CopyFactorItemsStep(kListA, 2, kTerrion)}},
        {QStringLiteral("000100010044"),
         {CopyFactorItemsStep(kListB.mid(0, 8), 1, kTerrion), CopyFactorItemsStep(kListB.mid(0, 6), 2, kTerrion)}},
        {QStringLiteral("000100020004"), {title}, true},
        {QStringLiteral("201800070019"), {jyokyo}},
        {QStringLiteral("202400050007"), {title}},
        {QStringLiteral("202400050009"), {title}},
        {QStringLiteral("202400110020"), {jyokyo, Synchronise<ClsTTRJitenShuseiCalc>()}},
    };
    RunUpgrade(folder, kTerrion, steps, StepErrors::Reported);
    // Called whatever RunUpgrade did, so a file that needed no step is looked at too. It wants the
    // full path, while RunUpgrade takes folder and name apart.
    AddMissingIndexes(MduMain::AddPathSep(folder) + kTerrion, TerrionTables());
}

void ConvertMstDB(const QString& folder)
{
    const QList<UpgradeStep> steps = {
        {QStringLiteral("000100000004"), {CreateTableStep(QStringLiteral("T_BUNSHO"))}},
        {QStringLiteral("201900040001"), {addReiwa}},
    };
    RunUpgrade(folder, QStringLiteral("Mst.MDB"), steps, StepErrors::Raised);
}

// T_HIJUNSETTEI is synchronised before F_CALC_KIJUN is set to 0 in every row, since the UPDATE
// needs the column to be there.
void ConvertHijunDB(const QString& folder)
{
    const QList<UpgradeStep> steps = {
        {QStringLiteral("000100000002"), {Synchronise<ClsTHijunMain>()}},
        {QStringLiteral("000100010031"),
         {Synchronise<ClsTHijunSettei>(), ExecuteStep(QStringLiteral("UPDATE \"T_HIJUNSETTEI\" SET \"F_CALC_KIJUN\" = 0"))}},
    };
    RunUpgrade(folder, QStringLiteral("Hijun.MDB"), steps, StepErrors::Raised);
}

void ConvertHikakuDB(const QString& folder)
{
    const QList<UpgradeAction> cases = {Synchronise<ClsTKouji>(), Synchronise<ClsTKijun>(), Synchronise<ClsTToriJirei>()};
    // Step 000100010034 renames the road item in T_SHUEKI_HYOJUN too, a table that step
    // 000100010014 creates, so the two must not change places. The last step binds like
    // renameRoadItem, new text first: 売り進み becomes 売り急ぎ.
    const QList<UpgradeStep> steps = {
        {QStringLiteral("000100000004"), cases},
        {QStringLiteral("000100010010"), cases},
        {QStringLiteral("000100010014"),
         {CreateTableStep(QStringLiteral("T_SHUEKI")), CreateTableStep(QStringLiteral("T_SHUEKI_HYOJUN"))}},
        {QStringLiteral("000100010034"),
         {renameRoadItem(QStringLiteral("T_KOUJI_HYOJUN")), renameRoadItem(QStringLiteral("T_KIJUN_HYOJUN")),
          renameRoadItem(QStringLiteral("T_SHUEKI_HYOJUN")), renameRoadItem(QStringLiteral("T_TORIJIREI_HYOJUN"))}},
        {QStringLiteral("000100010042"), {CopyFactorItemsStep(kListA, 1, kHikaku)}},
        {QStringLiteral("000100010044"), {CopyFactorItemsStep(kListB.mid(0, 8), 1, kHikaku)}},
        {QStringLiteral("000100010046"),
         {Synchronise<ClsTToriJirei>(),
          ExecuteStep(QStringLiteral("UPDATE \"T_TORIJIREI\" SET \"F_JIREI_JIJYO_NAIYO\" = ? WHERE \"F_JIREI_JIJYO_NAIYO\" = ?"),
                      {Variant(QStringLiteral("売り急ぎ")), Variant(QStringLiteral("売り進み"))})}},
    };
    RunUpgrade(folder, kHikaku, steps, StepErrors::Raised);
    AddMissingIndexes(MduMain::AddPathSep(folder) + kHikaku, HikakuTables());
}

// Works on the same file name as ConvertHijunDB but with its own list: none of the table steps
// there run on the shipped file, and the corrections here do not run on a card's file.
void ConvertKihonHijunDB(const QString& folder)
{
    const QList<UpgradeStep> steps = {{QStringLiteral("000100010083"), {correctSixthRevision}}};
    RunUpgrade(folder, QStringLiteral("Hijun.MDB"), steps, StepErrors::Raised, true);
}

} // namespace MduStartUp
