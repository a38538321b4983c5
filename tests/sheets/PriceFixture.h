#pragma once
// The price sheets on a card folder that also holds Hikaku.MDB and an empty Hijun.MDB, with
// helpers for subject lands and their stored factor rows and for printing from the screen; the
// screens register as the shell registers them. shot() shows the screen at 1280 x 800 with its
// captions whole; with VALMORA_SHOTS naming a folder it saves a picture of the screen there.
#include "../reports/PrintTestSupport.h"
#include "records/RecordAccess.h"
#include "CaptionCheck.h"
#include "records/ClsTHijunJyoken.h"
#include "records/ClsTHijunKakusa.h"
#include "records/ClsTHijunMain.h"
#include "records/ClsTHijunMidashi.h"
#include "records/ClsTHijunSettei.h"
#include "records/MduDBCom.h"
#include "screens/MduMainForms.h"
#include "SheetFixture.h"
#include "sheets/frame/SheetForms.h"
#include "sheets/frame/SheetScreen.h"
#include "widgets/grid/SpreadGrid.h"

#include <QAction>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTreeWidget>

struct PriceSheetTest : SheetTest {
    SheetScreen* sheet = nullptr;

    void SetUp() override
    {
        SheetTest::SetUp();
        SheetForms::Register();
        CaseDb::createHikaku(card.path())->close();
        auto hijun = dao::Database::create(card.file(u"Hijun.MDB"_s));
        CaseDb::addVersion(*hijun);
        const ClsTHijunMain main;
        const ClsTHijunMidashi midashi;
        const ClsTHijunKakusa kakusa;
        const ClsTHijunJyoken jyoken;
        const ClsTHijunSettei settei;
        CaseDb::createTables(*hijun, {&main, &midashi, &kakusa, &jyoken, &settei});
        hijun->close();
    }

    template <class Screen>
    Screen* openScreen(const QString& name, qint32 mode = 0)
    {
        opener = MduMain::CreateFormByName(u"ProbeSheetOpener"_s);
        opener->show();
        auto* screen = qobject_cast<Screen*>(ScreenForm::Open(opener, name, card.path(), mode));
        EXPECT_NE(screen, nullptr);
        sheet = screen;
        return screen;
    }

    // Opens list item `item` (0-based) as a click and the open button do.
    void openItem(int item) const
    {
        auto* list = child<QTreeWidget>(sheet, u"Lvw"_s);
        list->clearSelection();
        list->topLevelItem(item)->setSelected(true);
        sheet->Lvw_ItemClick();
        sheet->CsCmdOpen_Click();
    }

    // Selects list items (0-based) as the selection commands leave them.
    void selectItems(std::initializer_list<int> items) const
    {
        auto* list = child<QTreeWidget>(sheet, u"Lvw"_s);
        list->clearSelection();
        for (int i : items)
            list->topLevelItem(i)->setSelected(true);
    }

    // The preview command: the pages it outputs, as filled, after the preview window was shown once.
    // The preview's pages; leftOut: the run ends with the box that names what it left out.
    QList<ReportPage> previewPages(bool leftOut = false) const
    {
        stageTemplates(AppPaths::programFolder());
        PreviewRecorder preview;
        PageRecorder recorder;
        std::optional<ScriptedMessages> boxes;
        if (leftOut)
            boxes.emplace().answer(MessageAnswer::Ok);
        sheet->TBar_ToolClick(u"ID_FILE_PREVIEW"_s);
        if (boxes)
            expectLeftOutBox(boxes->shown(), 0);
        EXPECT_EQ(preview.shown, QList<std::int32_t>{1});
        EXPECT_EQ(preview.pages.size(), recorder.pages.size());
        return recorder.pages;
    }

    // The print command with no printer configured: the PDF file it offers, chosen and written,
    // as the text of its pages.
    QStringList printedPdf(bool leftOut = false) const
    {
        stageTemplates(AppPaths::programFolder());
        const QString pdf = card.file(u"printed.pdf"_s);
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Yes); // a PDF instead
        if (leftOut)
            boxes.answer(MessageAnswer::Ok);
        boxes.answer(MessageAnswer::No); // do not open it
        ScriptedFileDialogs files;
        files.answer(pdf);
        sheet->TBar_ToolClick(u"ID_FILE_PRINT"_s);
        if (leftOut)
            expectLeftOutBox(boxes.shown(), 1);
        return pdfPages(pdf);
    }

    // The box at index names what the run left out.
    static void expectLeftOutBox(const QList<MessageRequest>& shown, qsizetype index)
    {
        ASSERT_GT(shown.size(), index);
        EXPECT_TRUE(shown[index].text.startsWith(u"次の帳票・事例は印刷していません。"_s)) << shown[index].text.toStdString();
    }

    bool actionEnabled(const char* id) const
    {
        auto* action = sheet->findChild<QAction*>(QString::fromLatin1(id));
        EXPECT_NE(action, nullptr) << id;
        return action && action->isEnabled();
    }

    qint32 addLand(dao::Database& db, qint32 jyokyo, qint32 gyo, const CaseDb::Values& values)
    {
        qint32 last = 0;
        const qint32 code = MduDBCom::GetNewCode(db, u"T_TAISHO"_s, last);
        CaseDb::Values all{{"F_CODE", code}, {"F_JYOKYO_CODE", jyokyo}, {"F_GYO", gyo}};
        all << values;
        addRow(db, u"T_TAISHO"_s, all);
        return code;
    }

    Variant stored(const char* table, const char* column, qint32 code) const
    {
        auto rs = db()->openSnapshot(u"SELECT %1 FROM %2 WHERE F_CODE = ?"_s.arg(QString::fromLatin1(column),
                                                                                QString::fromLatin1(table)),
                                     {code});
        return RecordAccess::Field(*rs, QString::fromLatin1(column));
    }

    void shot(const QString& name) const
    {
        showAsScreen(*sheet);
        checkCaptions(*sheet, name);
    }
};
