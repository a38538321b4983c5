// Backups over the set a folder holds, killed at each step that puts the new set in place and at
// moments spread over the whole run: the folder holds the old set or the new one, whole, which a
// restore reads back; never a list of one set with pieces of the other, nor no set. What a killed
// run left goes with the next backup there.
#include "KillPoint.h"
#include "ScriptedMessages.h"
#include "TempDir.h"

#include "platform/AppPaths.h"
#include "shell/BackupSet.h"
#include "shell/MduMainBackup.h"
#include "shell/MduMainRestore.h"
#include "shell/StagedSet.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <iostream>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QString kSet = u"Ts_Valmora_V7"_s;

// Incompressible bytes of a version: its pieces differ from every other version's.
QByteArray versionBytes(int version, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator{quint32(version)};
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// Answers every disk question and box with OK; a disk question open is a step of the kill points.
class AllOk : public MessageService {
protected:
    MessageAnswer present(const MessageRequest& request) override
    {
        if (request.text.contains(u"枚目のディスクをセットして"_s))
            KillPoint::Step();
        return MessageAnswer::Ok;
    }

private:
    Override m_override{*this};
};

// Each rename that puts a file or folder in place is a step of the kill points. A removable disk:
// the folder is taken as the root of its volume.
class CountedFileSystem : public BackupSet::FileSystem {
public:
    bool replace(const QString& from, const QString& to) override
    {
        KillPoint::Step();
        return BackupSet::FileSystem::replace(from, to);
    }
    bool isVolumeRoot(const QString&) override { return removable; }
    bool removable = false;
};

} // namespace

TEST(BackupSetKill, AKilledBackupOverASetLeavesTheOldSetOrTheNewOne)
{
    TempDir program;
    AppPaths::setProgramFolder(program.path());
    AllOk boxes;
    CountedFileSystem counted;
    const BackupSet::FileSystem::Override counting(counted);
    const struct {
        const char* what;
        qsizetype oldBytes, newBytes;   // pieces of 0.1 MB
        bool removable;                 // the disk is let go while the next is asked for
    } rows[] = {
        {"one piece over one", 60000, 70000, false},
        {"four pieces over five", 450000, 350000, false},
        {"five pieces over four", 350000, 450000, false},
        {"four pieces over five on a removable disk", 450000, 350000, true},
        {"five pieces over four on a removable disk", 350000, 450000, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        counted.removable = row.removable;
        TempDir source, disk;
        const auto backup = [&](int version) {
            source.write(u"Card.MDB"_s, versionBytes(version, version == 1 ? row.oldBytes : row.newBytes));
            if (!MduMain::MakeBackup(source.path(), disk.path(), kSet, 0.1, false))
                throw std::runtime_error("backup failed");
        };
        // The version the disk's set restores; 0 when it restores nothing whole.
        const auto restored = [&] {
            TempDir target;
            if (!MduMain::RestoreBackup(disk.path(), target.file(u"card"_s), kSet))
                return 0;
            const QByteArray bytes = TempDir::read(target.file(u"card/Card.MDB"_s));
            return bytes == versionBytes(1, row.oldBytes) ? 1 : bytes == versionBytes(2, row.newBytes) ? 2 : 0;
        };
        // Whether the list names as many disks as the disk holds pieces, numbered from 000 on, as a
        // restore reads them (a set a killed run left ready where it lies).
        const auto listMatchesPieces = [&] {
            const auto read = [&](const QString& name) { return StagedSet::readPath(disk.path(), kSet, name); };
            const QString list = QString::fromLatin1(TempDir::read(read(kSet + u".LST"_s)));
            const QRegularExpressionMatch count = QRegularExpression(u"BackUpDiskCount = (\\d+)"_s).match(list);
            int pieces = 0;
            while (QFileInfo::exists(read(BackupSet::pieceName(kSet, pieces))))
                ++pieces;
            return count.hasMatch() && count.captured(1).toInt() == pieces;
        };
        // What the disk holds besides the set: nothing.
        const auto others = [&] {
            QStringList names = QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            names.removeIf([](const QString& name) { return name.startsWith(kSet + u'.'); });
            return names;
        };
        const auto reset = [&] {
            QDir(disk.path()).removeRecursively();
            QDir().mkpath(disk.path());
            backup(1);
        };
        reset();
        ASSERT_EQ(restored(), 1);
        const int steps = KillPoint::Steps([&] { backup(2); });
        ASSERT_GT(steps, 0);
        ASSERT_EQ(restored(), 2);
        QMap<int, int> outcomes;
        const auto check = [&](const std::string& kill) {
            const int version = restored();
            EXPECT_TRUE(version == 1 || version == 2) << kill << ": the set restores as version " << version;
            EXPECT_TRUE(listMatchesPieces()) << kill << ": the list and the pieces of one set";
            ++outcomes[version];
            backup(2);   // what the killed run left goes with the next one
            EXPECT_EQ(restored(), 2) << kill;
            EXPECT_EQ(others(), QStringList()) << kill;
        };
        for (int k = 1; k <= steps; ++k) {
            reset();
            ASSERT_EQ(KillPoint::KilledAt(k, [&] { backup(2); }), KillPoint::End::Killed) << "step " << k;
            check("step " + std::to_string(k));
        }
        reset();
        QElapsedTimer clock;
        clock.start();
        ASSERT_NE(KillPoint::KilledAfterMicros(-1, [&] { backup(2); }), KillPoint::End::Failed);
        const qint64 whole = clock.nsecsElapsed() / 1000;
        constexpr int kKills = 8;
        for (int k = 0; k < kKills; ++k) {
            reset();
            ASSERT_NE(KillPoint::KilledAfterMicros(whole * (k + 1) / (kKills + 1), [&] { backup(2); }),
                      KillPoint::End::Failed);
            check("after " + std::to_string(whole * (k + 1) / (kKills + 1)) + " us");
        }
        std::cout << row.what << ": " << steps << " steps, whole run " << whole << " us; old " << outcomes.value(1)
                  << ", new " << outcomes.value(2) << std::endl;
    }
    AppPaths::setProgramFolder(QString());
}
