#pragma once
// The masters a dialog's pick lists show, a program folder of its own, and a way to act inside a
// modal dialog; the databases of the card folder come from CaseDbFixture.h.
#include "CaseDbFixture.h"
#include "platform/AppPaths.h"
#include "platform/IniFile.h"
#include "records/ClsTKen.h"
#include "records/ClsTShi.h"
#include "regions/RegionForms.h"
#include "screens/MduMainForms.h"
#include "ScriptedMessages.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

// Mst.MDB with three eras, three land-use kinds and a few municipalities with their published
// and base price names, loaded into the master cache.
inline void loadMasters(const QString& folder)
{
    {
        auto mst = dao::Database::create(MduMain::AddPathSep(folder) + u"Mst.MDB"_s);
        CaseDb::addVersion(*mst);
        const ClsTEra era;
        const ClsTYoutoChiiki youto;
        const ClsTTochiYouto tochi;
        const ClsTKen ken;
        const ClsTShi shi;
        CaseDb::createTables(*mst, {&era, &youto, &tochi, &ken, &shi});
        mst->execute(u"INSERT INTO T_ERA VALUES (1, 19261224, '昭和'), (2, 19890107, '平成'), (3, 20190430, '令和')"_s);
        mst->execute(u"INSERT INTO T_TOCHIYOUTO VALUES (1, 0, '住宅地'), (2, 3, '宅地見込地'), (3, 5, '商業地')"_s);
        mst->execute(u"INSERT INTO T_KEN VALUES (1, 13, '東京都'), (2, 14, '神奈川県')"_s);
        mst->execute(u"INSERT INTO T_SHI VALUES (1, 1, 101, '千代田区', '千代田区', '千代田', '千代田B'),"
                     " (2, 1, 102, '中央区', '中央区', '', '中央B'), (3, 2, 201, '横浜市', '横浜市', '横浜', '')"_s);
        mst->close();
    }
    MduTBL::OpenMstDB(folder);
    MduTBL::LoadCodeTables();
    MduTBL::LoadKen();
    MduTBL::LoadShi();
    MduTBL::CloseMstDB();
}

inline QStringList boxTexts(const ScriptedMessages& boxes)
{
    QStringList texts;
    for (const MessageRequest& box : boxes.shown())
        texts << box.text;
    return texts;
}

// The control has the focus of its window.
inline bool hasFocus(const QWidget* control)
{
    const QWidget* focus = control->window()->focusWidget();
    return focus && (focus == control || control->isAncestorOf(focus));
}

// How many connections of this process hold the database file open.
inline int openConnections(const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    int n = 0;
    for (const dao::DatabasePtr& db : dao::Database::openDatabases())
        n += db->isOpen() && QFileInfo(db->name()).canonicalFilePath() == target;
    return n;
}

// A program folder of its own (window positions) and a card folder.
struct RegionDialogTest : ::testing::Test {
    TempDir program;
    TempDir card;

    void SetUp() override
    {
        AppPaths::setProgramFolder(program.path());
        RegionForms::Register();
    }
    void TearDown() override
    {
        for (QWidget* form : MduMain::LoadedForms())
            MduMain::UnloadFormInstance(form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppPaths::setProgramFolder(QString());
    }

    // A new instance of the form by its name.
    template <typename T>
    static T* load(const QString& name)
    {
        T* form = qobject_cast<T*>(MduMain::CreateFormByName(name));
        EXPECT_NE(form, nullptr) << name.toStdString();
        return form;
    }
    // Unloads the form as its caller does; its destruction runs at once.
    static void unload(QWidget* form)
    {
        MduMain::UnloadFormInstance(form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs show() (the dialog's Disp); the user acts once the dialog is up; a dialog still shown
    // afterwards is closed by its close box. Whether the user's acts left it shown comes back.
    static bool actInside(QDialog* dialog, const std::function<void()>& user, const std::function<void()>& show)
    {
        bool stayed = false;
        std::function<void()> act = [&] {
            if (!dialog->isVisible()) {
                QTimer::singleShot(5, dialog, act);
                return;
            }
            QCoreApplication::processEvents();
            user();
            stayed = dialog->isVisible();
            if (stayed)
                dialog->close();
        };
        QTimer::singleShot(0, dialog, act);
        show();
        return stayed;
    }

    // The count of counted closes of the database file in TsSystem.ini beside it.
    static QString closeCount(const QString& folder, const QString& file)
    {
        return IniFile::readString(AppPaths::findFile(folder, u"TsSystem.ini"_s), u"RepairCompact"_s, file);
    }
};
