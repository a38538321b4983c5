#pragma once
// A small card for the folder-operation tests: a database holding one text, a file holding it too,
// and, when asked, a file of random bytes that takes a while to copy.
#include "TempDir.h"
#include "records/RecordAccess.h"
#include "platform/database/Dao.h"
#include "screens/MduFileOperation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <gtest/gtest.h>

// The backup set's name and the copy's flags the folder-operation tests use.
inline const QString kSmallCardSet = QStringLiteral("Ts_Valmora_V7");
inline constexpr std::int32_t kSmallCardCopyFlags = MduFileOperation::FofMultiDestFiles | MduFileOperation::FofNoConfirmMkdir;

inline void makeSmallCard(const QString& folder, const QString& text, int bigBytes = 0)
{
    QDir().mkpath(folder);
    const auto db = dao::Database::create(folder + QStringLiteral("/Hijun.MDB"));
    db->execute(QStringLiteral("CREATE TABLE T (F_CODE INTEGER PRIMARY KEY, F_TEXT TEXT)"));
    db->execute(QStringLiteral("INSERT INTO T VALUES (1, ?)"), {Variant(text)});
    db->close();
    QFile memo(folder + QStringLiteral("/memo.txt"));
    ASSERT_TRUE(memo.open(QIODevice::WriteOnly));
    memo.write(text.toUtf8());
    if (bigBytes > 0) {
        QByteArray big(bigBytes, Qt::Uninitialized);
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(big.data()), bigBytes / 4);
        QFile file(folder + QStringLiteral("/big.bin"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(big);
    }
}

// The text the card's database holds; empty when it has none.
inline QString databaseText(const QString& folder)
{
    if (!QFileInfo::exists(folder + QStringLiteral("/Hijun.MDB")))
        return {};
    const auto db = dao::Database::open(folder + QStringLiteral("/Hijun.MDB"), false, true);
    const QString text = RecordAccess::Field(*(db->openSnapshot(QStringLiteral("SELECT F_TEXT FROM T"))), QStringLiteral("F_TEXT")).toString();
    db->close();
    return text;
}
