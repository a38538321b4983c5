#pragma once
// Folders of the system for the import wizards' tests: masters, a titled card and its
// comparison cases, and the source files the wizards read.
#include "../records/RecordTestSupport.h"
#include "records/RecordAccess.h"
#include "CaptionCheck.h"
#include "import/clsUniFmt.h"
#include "import/clsUniFmt2011.h"
#include "platform/AppPaths.h"
#include "platform/Cp932.h"
#include "Printers.h"
#include "records/ClsTEra.h"
#include "records/ClsTesvarKouki.h"
#include "records/ClsTKen.h"
#include "records/ClsTKijun.h"
#include "records/ClsTKouji.h"
#include "records/ClsTShi.h"
#include "records/ClsTShueki.h"
#include "records/ClsTTochiYouto.h"
#include "records/ClsTToriJirei.h"
#include "records/ClsTTRTitle.h"
#include "records/ClsTVer.h"
#include "records/ClsTYoutoChiiki.h"
#include "screens/FrmCopyDlg.h"
#include "ScriptedMessages.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QFile>
#include <gtest/gtest.h>

namespace wiztest {

inline dao::DatabasePtr newDb(const QString& path)
{
    auto db = dao::Database::create(path);
    createTableOf(*db, ClsTVer());
    db->execute("INSERT INTO T_VER VALUES (1, 2025, 1, 1, 'VALMORA_V7')");
    return db;
}

// Mst.MDB with the eras, Tokyo and two of its wards.
inline void makeMst(const QString& folder)
{
    auto db = newDb(folder + "/Mst.MDB");
    for (const RecordBase* r : std::initializer_list<const RecordBase*>{
             new ClsTEra, new ClsTYoutoChiiki, new ClsTTochiYouto, new ClsTKen, new ClsTShi}) {
        createTableOf(*db, *r);
        delete r;
    }
    db->execute("INSERT INTO T_ERA VALUES (1, 19261224, '昭和'), (2, 19890107, '平成'), (3, 20190430, '令和')");
    db->execute("INSERT INTO T_KEN VALUES (2, 13, '東京都')");
    db->execute("INSERT INTO T_SHI VALUES (1, 2, 101, '千代田区', '千代田区', '', ''), (2, 2, 102, '中央区', '中央区', '', '')");
    db->close();
}

// Hikaku.MDB with the four case tables and their factor rows.
inline void makeHikaku(const QString& folder)
{
    auto db = newDb(folder + "/Hikaku.MDB");
    createTableOf(*db, ClsTKouji());
    createTableOf(*db, ClsTKoujiHyojun());
    createTableOf(*db, ClsTKijun());
    createTableOf(*db, ClsTKijunHyojun());
    createTableOf(*db, ClsTToriJirei());
    createTableOf(*db, ClsTToriJireiHyojun());
    createTableOf(*db, ClsTShueki());
    createTableOf(*db, ClsTShuekiHyojun());
    db->close();
}

// A card folder with a title, masters and comparison cases.
inline void makeCard(const QString& folder)
{
    makeMst(folder);
    makeHikaku(folder);
    auto db = newDb(folder + "/Terrion.MDB");
    createTableOf(*db, ClsTTRTitle());
    db->execute("INSERT INTO T_TITLE (F_CODE) VALUES (1)");
    db->close();
}

// One line of a unified-format file: the fields given by path, the others empty or 0.
struct Line {
    QList<std::pair<QString, Variant>> items;
};

// Writes a JIREI file of the engine's layout (form and kind as given) with one line per entry.
template <typename Engine>
void writeUniFmt(const QString& path, int nKouki, const QList<Line>& lines)
{
    Engine e;
    ASSERT_EQ(e.InitClass(nKouki, QFileInfo(path).fileName().toUpper(), 3), -1);
    ASSERT_EQ(e.FileWriteOpenText(path), -1);
    for (const Line& line : lines) {
        e.ClearData();
        for (const auto& [key, value] : line.items)
            e.COLDATA(Variant(key), value);
        if constexpr (std::is_same_v<Engine, clsUniFmt2011>)
            ASSERT_EQ(e.FileWrite_JireiH23(), 0);
        else
            ASSERT_EQ(e.FileWrite(), 0);
    }
    e.FileCloseText();
}

// A price list of published (kind "公示") or base ("基準") land prices, its records given by
// field name; the other fields empty or 0.
inline void writePriceList(const QString& path, const QString& kind, const QList<QList<std::pair<QString, QString>>>& records)
{
    ClsTesvarKouki layout;
    QStringList lines{(kind == "公示" ? QStringLiteral("公示価格,全国,R5,") : QStringLiteral("基準価格,全国,R5,")) + kind,
                      QStringLiteral("県コード,県名")};
    for (const auto& record : records) {
        QStringList items;
        for (qint32 k = 1; k <= layout.ItemCount(); ++k) {
            QString value = layout.ColType(k) == QLatin1String("String") ? QString() : QStringLiteral("0");
            for (const auto& [name, v] : record)
                if (name == layout.ColName(k))
                    value = v;
            items << value;
        }
        lines << items.join(',');
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Cp932::encode(lines.join("\r\n") + "\r\n"));
}

// The rows a query gives, each as its columns joined by "|".
inline QStringList rows(dao::Database& db, const QString& sql)
{
    QStringList out;
    for (auto rs = db.openSnapshot(sql); !rs->eof(); rs->moveNext()) {
        QStringList cols;
        for (const QString& f : rs->fieldNames())
            cols << RecordAccess::Field(*rs, f).toString();
        out << cols.join('|');
    }
    return out;
}

inline qint32 countRows(dao::Database& db, const QString& table)
{
    return RecordAccess::Field(*(db.openSnapshot("SELECT COUNT(*) AS n FROM " + dao::quoteIdent(table))), "n").toLong();
}

// The wizard as the user sees it: every caption fits (see checkCaptions).
inline void checkPicture(QWidget& wizard, const QString& name)
{
    checkCaptions(wizard, name);
    wizard.hide();
}

// Answers the overwrite questions (FrmCopyDlg) by pressing the queued buttons in turn; a
// question with no button left is cancelled and counted as unexpected.
class CopyAnswers {
public:
    explicit CopyAnswers(QStringList buttons) : m_buttons(std::move(buttons))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = QApplication::activeModalWidget();
            if (!dialog || dialog->objectName() != "FrmCopyDlg")
                return;
            const QString name = m_buttons.isEmpty() ? QString("CsCmdCancel") : m_buttons.takeFirst();
            m_pressed << name;
            dialog->findChild<QPushButton*>(name)->click();
        });
        m_expected = int(m_buttons.size());
        m_timer.start(5);
    }
    ~CopyAnswers() { EXPECT_EQ(m_pressed.size(), m_expected) << "overwrite questions asked"; }

private:
    QStringList m_buttons;
    QStringList m_pressed;
    int m_expected = 0;
    QTimer m_timer;
};

} // namespace wiztest
