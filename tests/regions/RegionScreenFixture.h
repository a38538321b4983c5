#pragma once
// A registration screen of regions opened on a card folder by a test-only opener, with the
// helpers its tests share.
#include "RegionDialogFixture.h"
#include "foundation/ScreenForm.h"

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

    Screen* open(const QString& formName)
    {
        opener = MduMain::CreateFormByName(u"ProbeRegionOpener"_s);
        opener->show();
        screen = qobject_cast<Screen*>(ScreenForm::Open(opener, formName, card.path()));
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
};
