#pragma once
// A sheet screen opened on a card folder by a test-only opener: a program folder of its own
// (window places), the eras in the master cache and a card made through the record classes.
#include "../regions/CaseDbFixture.h"
#include "../reports/PrintTestSupport.h"
#include "platform/AppPaths.h"
#include "screens/MduMainForms.h"
#include "screens/ScreenForm.h"
#include "ScriptedMessages.h"
#include "sheets/frame/SheetScreen.h"
#include "TempDir.h"
#include "widgets/grid/SpreadGrid.h"

#include <QCoreApplication>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

struct SheetTest : ::testing::Test {
    TempDir program;
    TempDir card;
    QWidget* opener = nullptr;

    void SetUp() override
    {
        AppPaths::setProgramFolder(program.path());
        CaseDb::loadEras(card.path());
        QFile::remove(card.file(u"Mst.MDB"_s));
        MduMain::RegisterForm(u"ProbeSheetOpener"_s, [] { return new QWidget; });
        CaseDb::createCard(card.path())->close();
    }
    void TearDown() override
    {
        for (QWidget* form : MduMain::LoadedForms())
            MduMain::UnloadFormInstance(form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const dao::DatabasePtr& db : dao::Database::openDatabases())
            db->close();
        AppPaths::setProgramFolder(QString());
    }

    dao::DatabasePtr db() const { return dao::Database::open(card.path() + u"/Terrion.MDB"_s); }

    // Residential neighbourhoods with the symbols 1 to n; their codes in symbol order.
    QList<qint32> addNeighbourhoods(int n) const
    {
        auto d = db();
        QList<qint32> codes;
        for (int i = 1; i <= n; ++i)
            codes << CaseDb::addNeighbourhood(*d, i, 1, u"住宅地"_s);
        return codes;
    }

    template <class Screen>
    Screen* open(const QString& formName)
    {
        opener = MduMain::CreateFormByName(u"ProbeSheetOpener"_s);
        opener->show();
        auto* screen = qobject_cast<Screen*>(ScreenForm::Open(opener, formName, card.path()));
        EXPECT_NE(screen, nullptr);
        return screen;
    }

    template <typename T>
    static T* child(const QWidget* form, const QString& name)
    {
        T* widget = form->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    // Opens list item `item` (0-based) as a click and the open button do.
    static void openListItem(SheetScreen* sheet, int item)
    {
        auto* list = child<QTreeWidget>(sheet, u"Lvw"_s);
        list->clearSelection();
        list->topLevelItem(item)->setSelected(true);
        sheet->Lvw_ItemClick();
        sheet->CsCmdOpen_Click();
    }

    // A cell typed by the user.
    static void typeCell(SpreadGrid* grid, int col, int row, const QString& text)
    {
        grid->setText(col, row, text);
        emit grid->changed(col, row);
    }

    // The row's clear button (column 1) clicked and the one question, No preselected, answered;
    // the question.
    static QString clickClear(SpreadGrid* grid, int row, MessageAnswer answer)
    {
        ScriptedMessages boxes;
        boxes.answer(answer);
        emit grid->buttonClicked(1, row);
        EXPECT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().value(0).defaultButton, MessageAnswer::No);
        EXPECT_EQ(boxes.shown().value(0).icon, MessageIcon::Question);
        return boxes.shown().value(0).text;
    }

    // The focus of the control's window is on the control or inside it.
    static bool hasFocus(const QWidget* control)
    {
        const QWidget* focus = control->window()->focusWidget();
        return focus && (focus == control || control->isAncestorOf(focus));
    }

    // The print tool with no printer configured: the offer of a PDF file accepted under the path,
    // the offer to open it declined; the text of the file's pages.
    static QStringList printToPdf(SheetScreen* sheet, const QString& path)
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Yes).answer(MessageAnswer::No);
        ScriptedFileDialogs files;
        files.answer(path);
        sheet->TBar_ToolClick(u"ID_FILE_PRINT"_s);
        EXPECT_EQ(boxes.shown().size(), 2);
        return pdfPages(path);
    }

    static QStringList boxTexts(const ScriptedMessages& boxes)
    {
        QStringList texts;
        for (const MessageRequest& box : boxes.shown())
            texts << box.text;
        return texts;
    }
};
