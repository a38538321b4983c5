// A file's name goes from its bytes to a QString and back to the very same bytes, whether or not
// they are UTF-8; a path in a settings file finds the folder by its bytes.
#include "platform/NativeName.h"

#include "TempDir.h"
#include "platform/FolderStaging.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

TEST(NativeName, EveryNameGoesBackToItsBytes)
{
    const struct {
        const char* what;
        QByteArray bytes;
        QString shown;
    } rows[] = {
        {"UTF-8", QByteArray("\xE5\x9C\xB0\xE5\x9B\xB3.txt"), QStringLiteral("地図.txt")},
        {"Shift_JIS", QByteArray("\x92\x6E\x90\x7D.txt"), QStringLiteral("地図.txt")},
        {"Shift_JIS in a path", QByteArray("/\x83\x66\x81\x5B\x83\x5E/\x92\x6E\x90\x7D"), QStringLiteral("/データ/地図")},
        {"neither UTF-8 nor Shift_JIS", QByteArray("\x92\x6E\xFF.txt"), QStringLiteral("\uFFFDn\uFFFD.txt")},
        // a name in a longer text: the UTF-8 around it is not read as Shift_JIS
        {"Shift_JIS beside UTF-8", QByteArray("\x83\x66\x81\x5B\x83\x5E_") + u"評価書.pdf"_s.toUtf8(), u"データ_評価書.pdf"_s},
        {"Shift_JIS in a message", u"『/tmp/"_s.toUtf8() + "\x83\x66\x81\x5B\x83\x5E" + u"』を作成できません。"_s.toUtf8(),
         u"『/tmp/データ』を作成できません。"_s},
        // not UTF-8, but Shift_JIS text: shown as that
        {"overlong", QByteArray("\xC0\xAF"), QStringLiteral("ﾀｯ")},
        {"a surrogate in UTF-8", QByteArray("\xED\xA0\x80"), QStringLiteral("\uFFFD\uFFFD\uFFFD")},
        {"cut short", QByteArray("a\xE5\x9C"), QStringLiteral("a蝨")},
        {"cut short, not Shift_JIS either", QByteArray("a\xE5"), QStringLiteral("a\uFFFD")},
        {"past the last code point", QByteArray("\xF4\x90\x80\x80"), QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD")},
        // U+10080: its low half is one of those that stand for a byte, yet it is a character
        {"outside the first plane", QByteArray("\xF0\x90\x82\x80"), QString::fromUtf8("\xF0\x90\x82\x80")},
    };
    for (const auto& row : rows) {
        const QString name = NativeName::decode(row.bytes);
        EXPECT_EQ(NativeName::encode(name), row.bytes) << row.what;
        EXPECT_EQ(NativeName::shown(name), row.shown) << row.what;
    }
    EXPECT_NE(NativeName::decode("\x92\x6E"), NativeName::decode("\x93\x6E")) << "two names stay two";
}

// A path in a settings file (CP932 text) names the folder whose bytes it holds: a Shift_JIS name as
// its CP932 text, folder by folder, whatever the others are.
TEST(NativeName, APathInASettingsFileNamesTheFolderByItsBytes)
{
    TempDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    const QByteArray sjis = "\x83\x76\x83\x8D\x83\x4F\x83\x89\x83\x80";   // プログラム
    const struct {
        const char* what;
        QByteArray folder;   // made under the test's folder
        QString text;        // what the settings file holds for it
    } rows[] = {
        {"UTF-8", "\xE5\x9C\xB0\xE5\x9B\xB3", u"地図"_s},
        {"Shift_JIS", sjis, u"プログラム"_s},
        {"Shift_JIS inside UTF-8", "\xE5\x9C\xB0\xE5\x9B\xB3/" + sjis + "/Dat", u"地図/プログラム/Dat"_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const QByteArray path = root + '/' + row.folder;
        for (qsizetype slash = path.indexOf('/', root.size() + 1); slash > 0; slash = path.indexOf('/', slash + 1))
            ::mkdir(path.left(slash).constData(), 0755);
        ASSERT_EQ(::mkdir(path.constData(), 0755), 0);
        const QString folder = NativeName::decode(path);
        EXPECT_EQ(NativeName::asText(folder), dir.path() + u'/' + row.text);
        EXPECT_EQ(NativeName::encode(NativeName::fromText(NativeName::asText(folder))), path);
    }
    EXPECT_EQ(NativeName::fromText(dir.path() + u"/無い/所"_s), dir.path() + u"/無い/所"_s) << "a missing folder as written";
    FolderStaging::removeUnheld(dir.path());   // by its bytes: Qt cannot name what another system named
}
