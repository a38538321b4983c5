#pragma once
// The card browser in the main window over a program folder with a data root holding a card, a
// plain folder and a folder with only some of a card's databases.
#include "ShellAppSupport.h"
#include "shell/ClickPanel.h"
#include "shell/FrmFileSelect.h"
#include "shell/PanMenu.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

struct Browser : ProgramTest {
    QPointer<FrmFileSelect> browser;
    QString card() const { return dat() + u"/Card1"_s; }
    QString plain() const { return dat() + u"/Plain"_s; }
    QString partial() const { return dat() + u"/Partial"_s; }

    void SetUp() override
    {
        ProgramTest::SetUp();
        prepareStorage();
        writeCodeIni();
        ASSERT_TRUE(QDir().mkpath(plain()) && QDir().mkpath(partial()));
        for (const QString& name : {u"Mst.MDB"_s, u"Hijun.MDB"_s, u"Hikaku.MDB"_s})
            ASSERT_TRUE(QFile::copy(storage.file(name), partial() + u"/"_s + name));
        makeCard(card(), {{u"F_JIMUSHO_NAME"_s, Variant(u"関東事務所"_s)},
                          {u"F_ROSEN_NAME"_s, Variant(u"国道１号"_s)},
                          {u"F_KOUJI_KASHO"_s, Variant(u"横浜市"_s)},
                          {u"F_KOUJI_BANGO"_s, Variant(u"第１号"_s)},
                          {u"F_JITEN_ERA"_s, Variant(u"令和"_s)},
                          {u"F_JITEN_YEAR"_s, Variant(std::int16_t(6))},
                          {u"F_JITEN_MONTH"_s, Variant(std::int16_t(4))},
                          {u"F_JITEN_DAY"_s, Variant(std::int16_t(1))},
                          {u"F_OPTION_PRINT01"_s, Variant(std::int32_t(1))}});
        MduValmora::SetRootPath(dat());
    }
    // The main window with the browser, as the start-up opens it.
    void start()
    {
        auto* main = new MDIFormMain;
        main->setAttribute(Qt::WA_DeleteOnClose);
        main->Disp();
        browser = main->findChild<FrmFileSelect*>();
        ASSERT_TRUE(browser);
    }
    template <class T = QWidget>
    T* child(const QString& name) const
    {
        return browser->findChild<T*>(name);
    }
    QString label(const QString& name) const { return child<QLabel>(name)->text(); }
    QTreeWidget* tree() const { return child<QTreeWidget>(u"Tvw"_s); }
    PanMenu* menu() const { return child<PanMenu>(u"PanMenu"_s); }
    // The right pane's visible part: "caption", "new" or "menu".
    QString pane() const
    {
        QStringList shown;
        if (child(u"PanRightCaption"_s)->isVisible())
            shown << u"caption"_s;
        if (child(u"PanNew"_s)->isVisible())
            shown << u"new"_s;
        if (child(u"VsVP"_s)->isVisible())
            shown << u"menu"_s;
        return shown.join(u"+"_s);
    }
    QTreeWidgetItem* node(const QString& key) const
    {
        for (QTreeWidgetItemIterator it(tree()); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == key)
                return *it;
        return nullptr;
    }
    void click(const QString& key)
    {
        QTreeWidgetItem* item = node(key);
        ASSERT_TRUE(item) << key.toStdString();
        tree()->setCurrentItem(item);
        emit tree()->itemClicked(item, 0);
    }
    // The node of the folder selected, with the focus in the tree.
    void select(const QString& key)
    {
        click(key);
        tree()->setFocus();
    }
    void command(const QString& id) { browser->TBar_ToolClick(id); }
    // Renames the selected node through its in-place editor.
    void rename(const QString& text)
    {
        command(u"ID_EDIT_RENAME"_s);
        auto* editor = tree()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor) << "the node is being edited";
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the view commits the edit from the event loop
        runDeferredDeletes();              // and lets the editor go
    }
    QList<int> enabledPanels() const
    {
        QList<int> enabled;
        for (int i = 0; i < PanMenu::PanelCount; ++i)
            if (menu()->sspMenu(i)->isEnabled())
                enabled << i;
        return enabled;
    }
};
