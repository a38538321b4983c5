#pragma once
// A program folder of its own, with a card-storage folder that holds its databases, for the tests
// of the start-up, the main window and the card browser; test-only forms that record what they
// receive.
#include "foundation/MduMain.h"
#include "foundation/MduStartUp.h"
#include "foundation/MduValmora.h"
#include "platform/AppPaths.h"
#include "platform/database/Dao.h"
#include "screens/MainFrame.h"
#include "screens/ScreenForm.h"
#include "shell/MDIFormMain.h"
#include "shell/MduStartUpDB.h"
#include "shell/ShellForms.h"

#include "Printers.h"
#include "screens/MduMainForms.h"
#include "ScriptedMessages.h"
#include "TempDir.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

inline void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Ends whatever a test left loaded: the main window, then every form made by name.
inline void unloadEverything()
{
    if (MDIFormMain::Instance()) {
        MainFrame::UnloadMain();
        runDeferredDeletes();
        delete MDIFormMain::Instance();
    }
    for (QWidget* form : MduMain::LoadedForms())
        MduMain::UnloadFormInstance(form);
    runDeferredDeletes();
}

struct ProgramTest : ::testing::Test {
    TempDir program;
    TempDir storage;

    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        AppPaths::setProgramFolder(program.path());
        ShellForms::Register();
    }
    void TearDown() override
    {
        unloadEverything();
        AppPaths::setProgramFolder(QString());
    }
    QString dat() const { return program.path() + u"/Dat"_s; }
    // The card-storage folder in the settings, with its three databases.
    void prepareStorage()
    {
        MduValmora::SetCardFolder(storage.path());
        ASSERT_TRUE(MduStartUp::CreateRootDB(storage.path()));
    }
    void writeCodeIni() { ASSERT_TRUE(MduStartUp::WriteDefaultCodeIni(program.file(u"Code.ini"_s))); }
};

// A card in a new folder: its four databases and a title row with these values.
inline void makeCard(const QString& folder, const QList<std::pair<QString, Variant>>& title)
{
    ASSERT_TRUE(MduMain::MakeFolder(folder) || MduMain::IsFolder(folder));
    ASSERT_TRUE(MduStartUp::CreateCardDB(folder));
    dao::DatabasePtr db = dao::Database::open(folder + u"/Terrion.MDB"_s);
    auto rs = db->openTable(u"T_TITLE"_s);
    rs->addNew();
    rs->setField(u"F_CODE"_s, Variant(std::int32_t(1)));
    for (const auto& [field, value] : title)
        rs->setField(field, value);
    rs->update();
    rs->close();
    db->close();
}

// What a test-only screen received when its Disp ran.
struct DispCall {
    QString form;
    QWidget* opener;
    QString folder;
    qint32 mode;
    bool openerVisible;
    int databasesOpenInFolder;
};

// A screen registered under a real screen's name: it records its Disp and, when it closes,
// re-reads its opener's card as that screen does.
class ProbeScreen : public ScreenForm {
public:
    ProbeScreen(const QString& form, bool reloads) : m_form(form), m_reloads(reloads) {}

    void Disp(QWidget* obFrm, const QString& szPath, qint32 mode) override
    {
        int open = 0;
        for (const dao::DatabasePtr& db : dao::Database::openDatabases())
            open += db->isOpen() && db->name().startsWith(szPath);
        calls().append({m_form, obFrm, szPath, mode, obFrm && obFrm->isVisible(), open});
        KeepOpener(obFrm, szPath);
        setWindowTitle(m_form + u":【"_s + szPath + u"】"_s);
        ShowScreen();
    }
    static QList<DispCall>& calls()
    {
        static QList<DispCall> list;
        return list;
    }
    static void Register(const QString& form, bool reloads)
    {
        MduMain::RegisterForm(form, [form, reloads] { return new ProbeScreen(form, reloads); });
    }

    bool saves = true;

protected:
    bool SaveOnClose() override { return saves; }
    bool ReloadsOpener() const override { return m_reloads; }

private:
    QString m_form;
    bool m_reloads;
};
