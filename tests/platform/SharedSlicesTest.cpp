#include "platform/SharedSlices.h"

#include <QList>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace {

QString copiedText(SharedSlices<QString, char16_t>& slices, const QString& text)
{
    return slices.copy({QStringView(text).utf16(), size_t(text.size())});
}

} // namespace

// Copies many enough to fill several blocks, one larger than a block: each holds its text, ends
// with a zero, and a change to one (while others share its block, or once it alone holds it)
// leaves the others as they were.
TEST(SharedSlices, CopiesHoldTheirTextsThroughChanges)
{
    SharedSlices<QString, char16_t> slices;
    QStringList texts;
    for (int i = 0; i < 3000; ++i)
        texts << QString(i % 40, QChar(u'a' + i % 26)) + QString::number(i);
    texts.insert(1500, QString(70000, u'長'));
    QList<QString> copies;
    for (const QString& text : texts)
        copies << copiedText(slices, text);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(copies[i], texts[i]) << i;
        ASSERT_EQ(copies[i].utf16()[copies[i].size()], 0) << i;
    }

    copies[10] += QStringLiteral("追加");
    copies[11].prepend(u'前');
    texts[10] += QStringLiteral("追加");
    texts[11].prepend(u'前');
    // The first block's copies but one let go; the one left grows where the others were.
    for (qsizetype i = 0; i < 200; ++i)
        if (i != 5)
            copies[i] = QString();
    copies[5] += QString(5000, u'x');
    texts[5] += QString(5000, u'x');
    copies << copiedText(slices, QStringLiteral("last"));
    texts << QStringLiteral("last");
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i < 200 && i != 5)
            continue;
        ASSERT_EQ(copies[i], texts[i]) << i;
    }
}

// A few copies take a small block; 40 MB of copies take few blocks, each holding its texts
// within its size, eightfold the one before; one of megabytes starts on a huge page.
TEST(SharedSlices, BlocksGrowSoThatManyCopiesTakeFew)
{
    SharedSlices<QString, char16_t> slices;
    const QString text = QString(999, u'地');
    QList<QString> copies;
    std::set<const void*> blocks;
    std::vector<std::pair<const QChar*, const QChar*>> spans; // of each block's copies, in order
    for (int i = 0; i < 20000; ++i) {
        copies << copiedText(slices, text + QChar(u'0' + i % 10));
        QString& copy = copies.last();
        if (blocks.insert(copy.data_ptr().d_ptr()).second)
            spans.emplace_back(copy.constData(), copy.constData());
        spans.back().second = copy.constData() + copy.size() + 1;
        if (i == 10) {
            EXPECT_EQ(blocks.size(), 1u);
            EXPECT_LE(copies.last().data_ptr().d_ptr()->constAllocatedCapacity() * 2, 64 * 1024);
        }
    }
    EXPECT_LE(blocks.size(), 12u);
    constexpr std::uintptr_t hugePage = 2 * 1024 * 1024;
    qsizetype room = 64 * 1024;
    for (const auto& [first, end] : spans) {
        EXPECT_LE((end - first) * qsizetype(sizeof(QChar)), room);
#if defined(__linux__)
        if (room >= qsizetype(hugePage)) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % hugePage, 0u) << room;
        }
#endif
        room = std::min<qsizetype>(8 * room, 32 * 1024 * 1024);
    }
    EXPECT_GE(room, 32 * 1024 * 1024);
    for (int i = 0; i < 20000; i += 997)
        ASSERT_EQ(copies[i], text + QChar(u'0' + i % 10)) << i;
}

TEST(SharedSlices, ListsOfNumbers)
{
    SharedSlices<QList<qint32>> slices;
    QList<QList<qint32>> copies;
    for (qint32 n = 0; n < 5000; ++n) {
        const std::vector<qint32> numbers(size_t(n % 7), n);
        copies << slices.copy(numbers);
    }
    copies[3].append(-1);
    for (qint32 n = 0; n < 5000; ++n) {
        QList<qint32> expected(n % 7, n);
        if (n == 3)
            expected.append(-1);
        ASSERT_EQ(copies[n], expected) << n;
        // an empty copy holds no block: Qt compares lists' storage, null only when empty
        if (expected.isEmpty()) {
            ASSERT_EQ(copies[n].capacity(), 0) << n;
        }
    }
}
