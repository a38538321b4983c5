#pragma once
// A Hijun.MDB of a few comparison tables made through the record classes, a program folder with
// a card-storage folder, and a way to act inside a modal dialog.
#include "../records/RecordsTestSupport.h"
#include "records/RecordAccess.h"
#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "hijun/forms/HijunForms.h"
#include "platform/AppPaths.h"
#include "records/ClsTHijunJyoken.h"
#include "records/ClsTHijunKakusa.h"
#include "records/ClsTHijunMain.h"
#include "records/ClsTHijunMidashi.h"
#include "records/ClsTHijunSettei.h"
#include "records/ClsTVer.h"
#include "screens/MduMainForms.h"
#include "ScriptedMessages.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

// One comparison-table group: its six key values and how many items it has of each factor kind.
struct HijunGroup {
    QString name;
    qint32 kind;
    QString use;
    qint32 side = 0;
    qint32 jyokyo = 0;
    QString ruiji;
    int items = 1;

    QString label(qint32 kbn, int item) const
    {
        return u"%1|%2|%3|%4|%5|%6|kbn%7|項目%8"_s.arg(name).arg(kind).arg(use).arg(side).arg(jyokyo).arg(ruiji).arg(kbn).arg(item);
    }
    // What the database holds of the group: one line per item with its count of ranks, cells and values.
    QStringList describe() const
    {
        QStringList lines;
        for (qint32 kbn : {1, 2})
            for (int i = 1; i <= items; ++i)
                lines << label(kbn, i) + u" 2/4/1"_s;
        return lines;
    }
};

// Several names (one holding the key separator), region kinds, uses and sides; the two 当社版
// tables differ only in their tie.
inline const QList<HijunGroup>& fixtureGroups()
{
    static const QList<HijunGroup> groups{
        {u"六次改訂"_s, 1, u"優良住宅地域"_s, 0, 0, QString()},
        {u"六次改訂"_s, 3, u"高度商業地域"_s, 0, 0, QString(), 12},
        {u"当社版"_s, 1, u"優良住宅地域"_s, 1, 3, QString()},
        {u"当社版"_s, 1, u"優良住宅地域"_s, 2, 0, u"A'1"_s},
        {u"A\\表"_s, 7, u"田地地域"_s, 0, 0, QString()},
    };
    return groups;
}

inline void insertGroup(dao::Database& db, const HijunGroup& g)
{
    // A long condition text, so that deleting a large table frees whole pages of the file.
    const QString value = QString(200, QChar(u'値'));
    for (qint32 kbn : {1, 2}) {
        for (int i = 1; i <= g.items; ++i) {
            ClsTHijunMain item;
            item.Clear();
            item.COLDATA("F_HIJUN_NAME", g.name);
            item.COLDATA("F_CHIIKI_KBN", g.kind);
            item.COLDATA("F_YOUTO_NAME", g.use);
            item.COLDATA("F_JR_KBN", g.side);
            item.COLDATA("F_JYOKYO_FUGOU", g.jyokyo);
            item.COLDATA("F_RUIJI_FUGOU", g.ruiji);
            item.COLDATA("F_KBN", kbn);
            item.COLDATA("F_JYOKEN_NAME", u"条件"_s);
            item.COLDATA("F_KOMOKU_NAME", u"項目%1"_s.arg(i));
            ASSERT_TRUE(item.InsertRec(db));
            const Variant parent = RecordAccess::Value(item, "F_CODE");
            const QString titles[] = {u"普通"_s, u"優る"_s};
            for (qint32 r = 1; r <= 2; ++r) {
                ClsTHijunMidashi rank;
                rank.Clear();
                rank.COLDATA("F_PARENT_CODE", parent);
                rank.COLDATA("F_ROW", r);
                rank.COLDATA("F_ROW_TITLE", titles[r - 1]);
                ASSERT_TRUE(rank.InsertRec(db));
                for (qint32 c = 1; c <= 2; ++c) {
                    ClsTHijunKakusa cell;
                    cell.Clear();
                    cell.COLDATA("F_PARENT_CODE", parent);
                    cell.COLDATA("F_ROW", r);
                    cell.COLDATA("F_COL", c);
                    cell.COLDATA("F_ROW_TITLE", titles[r - 1]);
                    cell.COLDATA("F_COL_TITLE", titles[c - 1]);
                    cell.COLDATA("F_KAKUSA", double(c - r) * 2.5);
                    ASSERT_TRUE(cell.InsertRec(db));
                }
            }
            ClsTHijunJyoken cond;
            cond.Clear();
            cond.COLDATA("F_PARENT_CODE", parent);
            cond.COLDATA("F_ROW", 1);
            cond.COLDATA("F_COL", 1);
            cond.COLDATA("F_VALUE", value);
            ASSERT_TRUE(cond.InsertRec(db));
        }
    }
}

// Hijun.MDB in the folder with its version row, the groups and one calculation-settings totals
// row per factor kind, region kind and use of the groups.
inline QString makeHijunDb(const QString& folder, const QList<HijunGroup>& groups)
{
    const QString path = MduMain::AddPathSep(folder) + u"Hijun.MDB"_s;
    auto db = dao::Database::create(path);
    for (const RecordBase* table : std::initializer_list<const RecordBase*>{
             new ClsTVer, new ClsTHijunMain, new ClsTHijunMidashi, new ClsTHijunKakusa, new ClsTHijunJyoken,
             new ClsTHijunSettei}) {
        createTableOf(*db, *table);
        delete table;
    }
    addRow(*db, u"T_VER"_s, {{"F_CODE", 1}, {"F_MAJOR", 2025}, {"F_MINOR", 1}, {"F_REVISION", 1}, {"F_APPNAME", "VALMORA_V7"}});
    for (const HijunGroup& g : groups)
        insertGroup(*db, g);
    qint32 code = 0;
    for (auto rs = db->openSnapshot(u"SELECT DISTINCT F_KBN, F_CHIIKI_KBN, F_YOUTO_NAME FROM T_MAIN"_s); !rs->eof(); rs->moveNext())
        addRow(*db, u"T_HIJUNSETTEI"_s, {{"F_CODE", ++code}, {"F_KBN", RecordAccess::Field(*rs, "F_KBN")},
                                         {"F_CHIIKI_KBN", RecordAccess::Field(*rs, "F_CHIIKI_KBN")},
                                         {"F_YOUTO_NAME", RecordAccess::Field(*rs, "F_YOUTO_NAME")}, {"F_JYOKEN_NAME", QString()}});
    db->close();
    return path;
}

// Every item of the database as HijunGroup::describe gives it, sorted; a child row whose item is
// gone shows as "orphans n".
inline QStringList hijunContents(const QString& path)
{
    auto db = dao::Database::open(path);
    QStringList lines;
    for (auto rs = db->openSnapshot(u"SELECT * FROM T_MAIN"_s); !rs->eof(); rs->moveNext()) {
        const Variant code = RecordAccess::Field(*rs, "F_CODE");
        const QString counts = u"%1/%2/%3"_s
                                   .arg(numbers(*db, u"SELECT COUNT(*) FROM T_MIDASHI WHERE F_PARENT_CODE = %1"_s.arg(code.toLong())).first())
                                   .arg(numbers(*db, u"SELECT COUNT(*) FROM T_KAKUSA WHERE F_PARENT_CODE = %1"_s.arg(code.toLong())).first())
                                   .arg(numbers(*db, u"SELECT COUNT(*) FROM T_JYOKEN WHERE F_PARENT_CODE = %1"_s.arg(code.toLong())).first());
        const HijunGroup g{RecordAccess::Field(*rs, "F_HIJUN_NAME").toString(), RecordAccess::Field(*rs, "F_CHIIKI_KBN").toLong(),
                           RecordAccess::Field(*rs, "F_YOUTO_NAME").toString(),  RecordAccess::Field(*rs, "F_JR_KBN").toLong(),
                           RecordAccess::Field(*rs, "F_JYOKYO_FUGOU").toLong(),  RecordAccess::Field(*rs, "F_RUIJI_FUGOU").toString(), 1};
        lines << g.label(RecordAccess::Field(*rs, "F_KBN").toLong(), RecordAccess::Field(*rs, "F_KOMOKU_NAME").toString().mid(2).toInt()) + u" "_s + counts;
    }
    qint32 orphans = 0;
    for (const QString& table : {u"T_MIDASHI"_s, u"T_KAKUSA"_s, u"T_JYOKEN"_s})
        orphans += numbers(*db, u"SELECT COUNT(*) FROM "_s + table + u" WHERE F_PARENT_CODE NOT IN (SELECT F_CODE FROM T_MAIN)"_s).first();
    if (orphans)
        lines << u"orphans %1"_s.arg(orphans);
    std::sort(lines.begin(), lines.end());
    return lines;
}

inline QStringList describeGroups(const QList<HijunGroup>& groups)
{
    QStringList lines;
    for (const HijunGroup& g : groups)
        lines << g.describe();
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The calculation-settings rows as "kbn|kind|use".
inline QStringList settingsRows(const QString& path)
{
    auto db = dao::Database::open(path);
    QStringList rows;
    for (auto rs = db->openSnapshot(u"SELECT * FROM T_HIJUNSETTEI ORDER BY F_CODE"_s); !rs->eof(); rs->moveNext())
        rows << u"%1|%2|%3"_s.arg(RecordAccess::Field(*rs, "F_KBN").toLong()).arg(RecordAccess::Field(*rs, "F_CHIIKI_KBN").toLong()).arg(RecordAccess::Field(*rs, "F_YOUTO_NAME").toString());
    return rows;
}

inline QStringList boxTexts(const ScriptedMessages& boxes)
{
    QStringList texts;
    for (const MessageRequest& box : boxes.shown())
        texts << box.text;
    return texts;
}

// A program folder of its own with a card-storage folder in its settings.
struct HijunDialogTest : ::testing::Test {
    TempDir program;
    TempDir storage;
    TempDir other;

    void SetUp() override
    {
        AppPaths::setProgramFolder(program.path());
        MduValmora::SetCardFolder(storage.path());
        HijunForms::Register();
    }
    void TearDown() override
    {
        for (QWidget* form : MduMain::LoadedForms())
            MduMain::UnloadFormInstance(form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppPaths::setProgramFolder(QString());
    }

    // Shows the dialog through show(); the user acts once it is up; a dialog still shown
    // afterwards is closed by its close box. Whether the user's acts left it shown comes back.
    static bool actInside(QDialog* dialog, const std::function<void()>& user, const std::function<void()>& show)
    {
        bool stayed = false;
        // Events may be processed before the dialog is up (a compaction does): wait for it.
        std::function<void()> act = [&] {
            if (!dialog->isVisible()) {
                QTimer::singleShot(5, dialog, act);
                return;
            }
            user();
            stayed = dialog->isVisible();
            if (stayed)
                dialog->close();
        };
        QTimer::singleShot(0, dialog, act);
        show();
        return stayed;
    }
};
