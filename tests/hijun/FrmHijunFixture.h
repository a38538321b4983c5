#pragma once
// The registration screen on a program folder of its own: a card-storage folder and a card
// folder, each with a Hijun.MDB built through the record classes (the card folder also with a
// Terrion.MDB of neighbourhoods and similar regions), an opener that records what it is handed
// back, and test-only stand-ins for the dialogs the screen opens by name.
#include "../records/RecordsTestSupport.h"
#include "records/RecordAccess.h"
#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "hijun/forms/FrmHijun.h"
#include "hijun/forms/HijunForms.h"
#include "platform/AppPaths.h"
#include "records/ClsTHijunJyoken.h"
#include "records/ClsTHijunKakusa.h"
#include "records/ClsTHijunMain.h"
#include "records/ClsTHijunMidashi.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/ClsTVer.h"
#include "records/MduDBCom.h"
#include "screens/MainFrame.h"
#include "screens/MduMainForms.h"
#include "ScriptedMessages.h"
#include "widgets/TextInput.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using namespace Qt::StringLiterals;

inline void PrintTo(const HijunItemKey& key, std::ostream* os)
{
    *os << QStringList{QString::number(key.kbn), QString::number(key.jrKbn), QString::number(key.jyokyoFugou),
                       key.ruijiFugou, QString::number(key.chiikiKbn), key.youtoName, key.hijunName, key.jyokenName,
                       key.komokuName}
               .join(u'|')
               .toStdString();
}

// Everything here is named inside its own namespace, apart from the other fixtures of the folder.
namespace frmhijun {

// The nine key columns of one item.
struct ItemKey {
    qint32 kbn = 1;
    qint32 jr = 0;
    qint32 jyokyo = 0;
    QString ruiji {};
    qint32 chiiki = 1;
    QString youto = u"優良住宅地域"_s;
    QString hijun = u"表A"_s;
    QString jyoken = u"街路条件"_s;
    QString komoku = u"幅員"_s;

    void into(ClsTHijunMain& item) const
    {
        item.COLDATA("F_KBN", kbn);
        item.COLDATA("F_JR_KBN", jr);
        item.COLDATA("F_JYOKYO_FUGOU", jyokyo);
        item.COLDATA("F_RUIJI_FUGOU", ruiji);
        item.COLDATA("F_CHIIKI_KBN", chiiki);
        item.COLDATA("F_YOUTO_NAME", youto);
        item.COLDATA("F_HIJUN_NAME", hijun);
        item.COLDATA("F_JYOKEN_NAME", jyoken);
        item.COLDATA("F_KOMOKU_NAME", komoku);
    }
    HijunItemKey key() const { return {kbn, jr, jyokyo, ruiji, chiiki, youto, hijun, jyoken, komoku}; }
    // The nine values joined, for messages.
    QString text() const
    {
        return QStringList{QString::number(kbn), QString::number(jr), QString::number(jyokyo), ruiji,
                           QString::number(chiiki), youto, hijun, jyoken, komoku}
            .join(u'\\');
    }
};

// Appends the record with the F_CODE it holds.
inline void insertAsIs(dao::Database& db, RecordBase& record)
{
    auto rs = db.openTable(record.TableName());
    rs->addNew();
    record.ObjToRs(*rs);
    rs->update();
}

inline dao::DatabasePtr createDatabase(const QString& path, std::initializer_list<const RecordBase*> tables)
{
    auto db = dao::Database::create(path);
    ClsTVer ver;
    createTableOf(*db, ver);
    ver.Clear();
    ver.COLDATA("F_CODE", 1);
    ver.COLDATA("F_APPNAME", AppPaths::programName().toUpper());
    insertAsIs(*db, ver);
    for (const RecordBase* table : tables)
        createTableOf(*db, *table);
    return db;
}

// The comparison-table database of a folder.
struct HijunDb {
    dao::DatabasePtr db;

    explicit HijunDb(const QString& folder)
    {
        const ClsTHijunMain main;
        const ClsTHijunMidashi midashi;
        const ClsTHijunKakusa kakusa;
        const ClsTHijunJyoken jyoken;
        db = createDatabase(folder + u"/Hijun.MDB"_s, {&main, &midashi, &kakusa, &jyoken});
    }
    // An existing database.
    explicit HijunDb(dao::DatabasePtr existing) : db(std::move(existing)) {}

    qint32 addItem(const ItemKey& key, qint32 keta = 0, qint32 hasu = 0) const
    {
        ClsTHijunMain item;
        item.Clear();
        key.into(item);
        item.COLDATA("F_KETA", keta);
        item.COLDATA("F_HASU", hasu);
        EXPECT_TRUE(item.InsertRec(*db));
        return RecordAccess::Value(item, "F_CODE").toLong();
    }
    void addRank(qint32 parent, qint32 row, const QString& title, double kakusa) const
    {
        ClsTHijunMidashi rank;
        rank.Clear();
        rank.COLDATA("F_PARENT_CODE", parent);
        rank.COLDATA("F_ROW", row);
        rank.COLDATA("F_ROW_TITLE", title);
        rank.COLDATA("F_KAKUSA", kakusa);
        EXPECT_TRUE(rank.InsertRec(*db));
    }
    void addCell(qint32 parent, qint32 col, qint32 row, double kakusa) const
    {
        ClsTHijunKakusa cell;
        cell.Clear();
        cell.COLDATA("F_PARENT_CODE", parent);
        cell.COLDATA("F_COL", col);
        cell.COLDATA("F_ROW", row);
        cell.COLDATA("F_KAKUSA", kakusa);
        EXPECT_TRUE(cell.InsertRec(*db));
    }
    void addValue(qint32 parent, qint32 col, qint32 row, const QString& value) const
    {
        ClsTHijunJyoken cell;
        cell.Clear();
        cell.COLDATA("F_PARENT_CODE", parent);
        cell.COLDATA("F_COL", col);
        cell.COLDATA("F_ROW", row);
        cell.COLDATA("F_VALUE", value);
        EXPECT_TRUE(cell.InsertRec(*db));
    }
};

// The card database of a card folder with its neighbourhoods and similar regions.
struct CardDb {
    dao::DatabasePtr db;

    explicit CardDb(const QString& folder)
    {
        const ClsTTRJyokyo jyokyo;
        const ClsTTRRuiji ruiji;
        db = createDatabase(folder + u"/Terrion.MDB"_s, {&jyokyo, &ruiji});
    }
    void addJyokyo(qint32 code, qint32 fugou, qint32 chiiki, const QString& youto) const
    {
        ClsTTRJyokyo row;
        row.Clear();
        row.COLDATA("F_CODE", code);
        row.COLDATA("F_FUGOU", fugou);
        row.COLDATA("F_CHIIKI_KBN", chiiki);
        row.COLDATA("F_YOUTO_NAME", youto);
        insertAsIs(*db, row);
    }
    void addRuiji(qint32 code, const QString& fugou, qint32 jyokyoCode) const
    {
        ClsTTRRuiji row;
        row.Clear();
        row.COLDATA("F_CODE", code);
        row.COLDATA("F_FUGOU", fugou);
        row.COLDATA("F_JYOKYO_CODE", jyokyoCode);
        insertAsIs(*db, row);
    }
};

// An opener that records every item handed back to it.
class ProbeHijunOpener : public QWidget, public HijunItemOpener {
public:
    void LoadHijunData(ClsTHijunMain& obTFmt) override
    {
        QMap<QString, QString> row;
        for (qint32 i = 1; i <= obTFmt.ItemCount(); ++i)
            row.insert(obTFmt.ColName(i), RecordAccess::Value(obTFmt, i).isNull() ? QString() : RecordAccess::Value(obTFmt, i).toString());
        received.append(row);
    }
    QList<QMap<QString, QString>> received;
};

// A dialog registered under the name of a real one: it records its Disp and can act on the
// folder's database meanwhile.
class ProbeTableDialog : public QDialog {
    Q_OBJECT
public:
    Q_INVOKABLE int Disp(const QString& szPath)
    {
        QStringList open;
        for (const dao::DatabasePtr& db : dao::Database::openDatabases()) {
            if (db->isOpen())
                open << db->name();
        }
        calls().append({objectName(), szPath, open});
        if (action())
            action()(szPath);
        return 2;
    }
    struct Call {
        QString form;
        QString argument;
        QStringList openDatabases; // the files open while the dialog is up
    };
    static QList<Call>& calls()
    {
        static QList<Call> list;
        return list;
    }
    static std::function<void(const QString&)>& action()
    {
        static std::function<void(const QString&)> step;
        return step;
    }
    static void Register(const QString& form)
    {
        MduMain::RegisterForm(form, [form] {
            auto* dialog = new ProbeTableDialog;
            dialog->setObjectName(form);
            return dialog;
        });
    }
};

inline void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct FrmHijunTest : ::testing::Test {
    TempDir program;
    TempDir storage;
    TempDir card;
    std::unique_ptr<HijunDb> storageDb;
    std::unique_ptr<HijunDb> cardHijun;
    std::unique_ptr<CardDb> cardDb;
    ProbeHijunOpener* opener = nullptr;

    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        AppPaths::setProgramFolder(program.path());
        MduValmora::SetCardFolder(storage.path());
        HijunForms::Register();
        MduMain::RegisterForm(u"ProbeHijunOpener"_s, [] { return new ProbeHijunOpener; });
        ProbeTableDialog::calls().clear();
        ProbeTableDialog::action() = nullptr;
        storageDb = std::make_unique<HijunDb>(storage.path());
        cardHijun = std::make_unique<HijunDb>(card.path());
        cardDb = std::make_unique<CardDb>(card.path());
    }
    void TearDown() override
    {
        for (QWidget* form : MduMain::LoadedForms())
            MduMain::UnloadFormInstance(form);
        runDeferredDeletes();
        for (const dao::DatabasePtr& db : dao::Database::openDatabases())
            db->close();
        HijunForms::Register(); // the real dialogs again for the tests that follow
        AppPaths::setProgramFolder(QString());
    }

    // The fixture's own connections end before a screen opens the databases.
    void closeFixtureDatabases() const
    {
        for (const dao::DatabasePtr& db : {storageDb->db, cardHijun->db, cardDb->db})
            db->close();
    }
    ProbeHijunOpener* makeOpener()
    {
        closeFixtureDatabases();
        opener = static_cast<ProbeHijunOpener*>(MduMain::CreateFormByName(u"ProbeHijunOpener"_s));
        opener->show();
        return opener;
    }
    // The screen in list mode, opened as the menu opens it.
    FrmHijun* open(const QString& folder, qint32 mode)
    {
        auto* screen = qobject_cast<FrmHijun*>(ScreenForm::Open(makeOpener(), u"FrmHijun"_s, folder, mode));
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // The screen on one item, as the difference screen opens it: hidden while the screen lives.
    FrmHijun* openSingle(const QString& folder, qint32 mode, const ItemKey& key, bool lock)
    {
        MainFrame::HideForm(makeOpener());
        auto* screen = qobject_cast<FrmHijun*>(MduMain::CreateFormByName(u"FrmHijun"_s));
        ClsTHijunMain item;
        item.Clear();
        key.into(item);
        screen->Disp(opener, folder, mode, &item, lock);
        return screen;
    }
    static dao::DatabasePtr reopen(const QString& folder, const QString& name = u"Hijun.MDB"_s)
    {
        return dao::Database::open(folder + u"/"_s + name);
    }
};

template <typename T>
T* child(QWidget* form, const QString& name)
{
    T* widget = form->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
}

inline QStringList comboTexts(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Chooses an entry as a click does.
inline void choose(FrmHijun* screen, const QString& comboName, const QString& text)
{
    auto* combo = child<QComboBox>(screen, comboName);
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString() << " in " << comboName.toStdString();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// The listed entries: their columns joined by "|".
inline QStringList listed(FrmHijun* screen)
{
    auto* list = child<QTreeWidget>(screen, u"Lvw"_s);
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList columns;
        for (int c = 0; c < list->columnCount(); ++c)
            columns << list->topLevelItem(i)->text(c);
        rows << columns.join(u'|');
    }
    return rows;
}

inline QStringList headers(FrmHijun* screen)
{
    auto* list = child<QTreeWidget>(screen, u"Lvw"_s);
    QStringList texts;
    for (int c = 0; c < list->columnCount(); ++c)
        texts << list->headerItem()->text(c);
    return texts;
}

// Selects the listed entry of the item name (the first one) and opens it.
inline void openEntry(FrmHijun* screen, const QString& komoku, int nth = 0)
{
    auto* list = child<QTreeWidget>(screen, u"Lvw"_s);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->text(0) == komoku && nth-- == 0) {
            list->clearSelection();
            list->topLevelItem(i)->setSelected(true);
            screen->Lvw_ItemClick();
            screen->CsCmdOpen_Click();
            return;
        }
    }
    ADD_FAILURE() << "no entry " << komoku.toStdString();
}

// Runs the step once a modal dialog is up; a dialog the step leaves open is closed.
inline void whenShown(std::function<void(QDialog&)> step)
{
    QTimer::singleShot(0, [step] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog is shown";
            return;
        }
        step(*dialog);
        if (dialog->isVisible())
            dialog->close();
    });
}

inline QAction* tool(FrmHijun* screen, const char* id)
{
    return child<QAction>(screen, QString::fromLatin1(id));
}

} // namespace frmhijun

using namespace frmhijun;
