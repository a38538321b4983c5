#pragma once
// A registration screen of regions opened on a card folder by a test-only opener, with the
// helpers its tests share.
#include "RegionDialogFixture.h"
#include "records/RecordAccess.h"
#include "screens/MduMainForms.h"
#include "screens/ScreenForm.h"
#include "widgets/grid/SpreadGrid.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

template <class Screen>
struct RegionScreenTest : RegionDialogTest {
    QWidget* opener = nullptr;
    Screen* screen = nullptr;

    void SetUp() override
    {
        RegionDialogTest::SetUp();
        MduMain::RegisterForm(u"ProbeRegionOpener"_s, [] { return new QWidget; });
        CaseDb::createCard(card.path())->close();
    }
    void TearDown() override
    {
        RegionDialogTest::TearDown();
        for (const dao::DatabasePtr& db : dao::Database::openDatabases())
            db->close();
    }

    dao::DatabasePtr db() const { return dao::Database::open(card.path() + u"/Terrion.MDB"_s); }

    Screen* open(const QString& formName, qint32 mode = 0)
    {
        opener = MduMain::CreateFormByName(u"ProbeRegionOpener"_s);
        opener->show();
        screen = qobject_cast<Screen*>(ScreenForm::Open(opener, formName, card.path(), mode));
        EXPECT_NE(screen, nullptr);
        return screen;
    }

    template <typename T>
    T* child(const QString& name) const
    {
        T* widget = screen->template findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    QTreeWidget* list() const { return child<QTreeWidget>(u"Lvw"_s); }

    // Types into a cell of the screen's grid as a user would: the first key opens the editor,
    // Enter commits.
    void typeInto(int col, int row, const QString& text) const
    {
        SpreadGrid& grid = this->grid();
        grid.setActiveCell(col, row);
        QTest::keyClick(grid.viewOf(col, row), text.at(0).toLatin1());
        QLineEdit* edit = nullptr;
        for (QLineEdit* line : grid.findChildren<QLineEdit*>()) {
            if (line->isVisible())
                edit = line;
        }
        ASSERT_NE(edit, nullptr) << "no editor opened";
        QTest::keyClicks(edit, text.mid(1));
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Composes into a cell through the input method: the composition opens the editor, the
    // commit goes into it, Enter commits the cell.
    void composeInto(int col, int row, const QString& text) const
    {
        SpreadGrid& grid = this->grid();
        grid.setActiveCell(col, row);
        QInputMethodEvent composing(text, {});
        QApplication::sendEvent(grid.viewOf(col, row), &composing);
        QLineEdit* edit = nullptr;
        for (QLineEdit* line : grid.findChildren<QLineEdit*>()) {
            if (line->isVisible())
                edit = line;
        }
        ASSERT_NE(edit, nullptr) << "no editor opened";
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(edit, &commit);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Every text column typed into a new row and saved: the stored values, as typed.
    void expectTypedAsTyped(const QString& table, const QList<std::pair<int, const char*>>& columns)
    {
        screen->CsCmd_Click(0);
        const int row = grid().maxRows();
        for (const auto& [col, field] : columns)
            typeInto(col, row, u"R%1 Ab"_s.arg(col));
        ASSERT_TRUE(screen->SaveCurrent());
        auto rs = db()->openSnapshot(u"SELECT * FROM %1 WHERE F_CODE = ?"_s.arg(table),
                                     {screen->Spread().CellValue(1, row)});
        ASSERT_FALSE(rs->eof());
        for (const auto& [col, field] : columns)
            EXPECT_EQ(RecordAccess::Field(*rs, QString::fromLatin1(field)).toString(), u"R%1 Ab"_s.arg(col)) << field;
    }
    SpreadGrid& grid() const { return *child<SpreadGrid>(u"Spd"_s); }
};
