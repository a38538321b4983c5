// Values through fields: conversion to the field's type, refusals, typed reads, Currency.
#include "DaoTestSupport.h"
#include "records/RecordAccess.h"

#include <QStringDecoder>

#include <limits>

using namespace daotest;

namespace {
Variant date(double serial)
{
    return Variant(Variant::DateValue{serial});
}
}

using DaoValues = DaoTest;

TEST_F(DaoValues, WritesConvertToTheFieldTypeAndReadBackTyped)
{
    struct Case {
        const char* field;
        Variant written;
        Variant read;
    };
    const Case cases[] = {
        {"F_BOOL", "True", true},
        {"F_BOOL", 0, false},
        {"F_BYTE", "255", std::uint8_t(255)},
        {"F_INT", -32768, std::int16_t(-32768)},
        {"F_LONG", "1,234", 1234},
        {"F_LONG", 2.5, 2},   // half to even
        {"F_LONG", Currency::fromRaw(35000), 4},
        {"F_CUR", "1234.56785", Currency::fromRaw(12345678)},
        {"F_CUR", 0.1, Currency::fromRaw(1000)},
        {"F_SNG", 0.1, 0.1f},
        {"F_DBL", "1e-3", 0.001},
        {"F_DATE", "2024/02/29", date(45351)},
        {"F_DATE", 45351.5, date(45351.5)},
        {"F_TEXT", 12, "12"},
        {"F_TEXT", "", ""},
        {"F_TEXT", "ｱｲｳｴｵｶｷｸｹｺ", "ｱｲｳｴｵｶｷｸｹｺ"},   // ten characters fill the field
        {"F_MEMO", QString(5000, QChar(u'地')), QString(5000, QChar(u'地'))},
        {"F_MEMO", 3.5, "3.5"},
        {"F_HY-PHEN", "a'b\"c", "a'b\"c"},
        {"F_LONG", Variant::null(), Variant::null()},
    };
    int code = 0;
    for (const Case& c : cases) {
        addRow(++code, {{c.field, c.written}});
        const Variant read = valueOf(code, c.field);
        EXPECT_EQ(read, c.read) << c.field << " " << c.written.toString().toStdString();
        EXPECT_EQ(read.type(), c.read.type()) << c.field;
    }
}

TEST_F(DaoValues, RefusalsLeaveThePendingRowsOtherValues)
{
    struct Case {
        const char* field;
        Variant value;
        int error;
    };
    const Case cases[] = {
        {"F_TEXT", "12345678901", DaoError::FieldTooSmall},
        {"F_HY-PHEN", QString(21, 'x'), DaoError::FieldTooSmall},
        {"F_TEXT", 12345678901.0, DaoError::FieldTooSmall},   // a number is measured as its text
        {"F_LONG", "abc", DaoError::TypeConversion},
        {"F_LONG", "", DaoError::TypeConversion},
        {"F_LONG", 2147483648.0, DaoError::TypeConversion},
        {"F_INT", 40000, DaoError::TypeConversion},
        {"F_BYTE", 256, DaoError::TypeConversion},
        {"F_BYTE", -1, DaoError::TypeConversion},
        {"F_BOOL", "yes", DaoError::TypeConversion},
        {"F_CUR", "1e30", DaoError::TypeConversion},
        {"F_DBL", "", DaoError::TypeConversion},
        {"F_DATE", "no date", DaoError::TypeConversion},
        {"F_DATE", 3000000, DaoError::TypeConversion},
        {"F_NONE", 1, DaoError::ItemNotFound},
    };
    int code = 0;
    for (const Case& c : cases) {
        auto rs = db->openTable("T_ALL");
        rs->addNew();
        rs->setField("F_CODE", ++code);
        rs->setField("F_MEMO", "kept");
        rs->setField("F_TEXT", "before");
        rs->setField("F_LONG", 5);
        EXPECT_EQ(errorOf([&] { rs->setField(c.field, c.value); }), c.error) << c.field;
        rs->update();
        EXPECT_EQ(valueOf(code, "F_MEMO"), Variant("kept")) << c.field;
        EXPECT_EQ(valueOf(code, "F_TEXT"), Variant("before")) << c.field;
        EXPECT_EQ(valueOf(code, "F_LONG"), Variant(5)) << c.field;
    }
}

TEST_F(DaoValues, CurrencyIsStoredExactly)
{
    const Currency values[] = {
        Currency::fromRaw(1),
        Currency::fromRaw(-1),
        Currency::fromRaw(std::numeric_limits<std::int64_t>::max()),
        Currency::fromRaw(std::numeric_limits<std::int64_t>::min()),
        Currency::fromRaw(922337203685475807),   // 92233720368547.5807
    };
    int code = 0;
    for (Currency c : values) {
        addRow(++code, {{"F_CUR", c}});
        EXPECT_EQ(valueOf(code, "F_CUR"), Variant(c)) << c.toString().toStdString();
    }
    addRow(++code, {{"F_CUR", "92233720368547.5807"}});
    EXPECT_EQ(valueOf(code, "F_CUR"), Variant(Currency::fromRaw(922337203685475807)));

    // Ten thousand steps of 0.0001 add up to exactly 1 in the database itself.
    db->execute("DELETE FROM T_ALL");
    db->beginTrans();
    auto rs = db->openTable("T_ALL");
    for (int i = 1; i <= 10000; ++i) {
        rs->addNew();
        rs->setField("F_CODE", i);
        rs->setField("F_CUR", Currency::fromRaw(1));
        rs->update();
    }
    db->commitTrans();
    auto sum = db->openSnapshot("SELECT SUM(F_CUR) AS S, typeof(F_CUR) AS T FROM T_ALL");
    EXPECT_EQ(RecordAccess::Field(*sum, "S"), Variant(10000));   // ten-thousandths
    EXPECT_EQ(RecordAccess::Field(*sum, "T"), Variant("integer"));
    auto found = db->openSnapshot("SELECT COUNT(*) AS N FROM T_ALL WHERE F_CUR = ?", {Currency::fromRaw(1)});
    EXPECT_EQ(RecordAccess::Field(*found, "N"), Variant(10000));
}

TEST_F(DaoValues, AddNewGivesUnsetFieldsTheirDefaults)
{
    auto rs = db->openTable("T_ALL");
    rs->addNew();
    EXPECT_EQ(RecordAccess::Field(*rs, "F_CUR"), Variant(Currency()));   // the pending row shows the defaults
    rs->setField("F_CODE", 1);
    rs->update();
    const std::pair<const char*, Variant> expected[] = {
        {"F_INT", std::int16_t(0)}, {"F_LONG", 0},       {"F_CUR", Currency()},
        {"F_SNG", 0.0f},            {"F_DBL", 0.0},      {"F_HY-PHEN", "none"},
        {"F_BOOL", Variant::null()}, {"F_TEXT", Variant::null()}, {"F_DATE", Variant::null()},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(valueOf(1, name), value) << name;
}

TEST_F(DaoValues, ExpressionColumnsGoByStorageClass)
{
    addRow(1, {{"F_DBL", 1.5}, {"F_TEXT", "a"}});
    auto rs = db->openSnapshot("SELECT COUNT(*) AS N, MAX(F_DBL) AS D, MAX(F_TEXT) AS T, "
                               "4294967296 AS BIG, NULL AS Z, F_CODE FROM T_ALL");
    EXPECT_EQ(RecordAccess::Field(*rs, "N"), Variant(1));
    EXPECT_EQ(RecordAccess::Field(*rs, "D"), Variant(1.5));
    EXPECT_EQ(RecordAccess::Field(*rs, "T"), Variant("a"));
    EXPECT_EQ(RecordAccess::Field(*rs, "BIG"), Variant(4294967296.0));
    EXPECT_TRUE(RecordAccess::Field(*rs, "Z").isNull());
    EXPECT_EQ(rs->fieldType("N"), FieldType::None);
    EXPECT_EQ(rs->fieldType("F_CODE"), FieldType::Long);
    EXPECT_EQ(RecordAccess::Field(*rs, "f_code").type(), Variant::Type::Long);   // names ignore letter case
}

TEST_F(DaoValues, EmptyTextStaysTextApartFromNull)
{
    // Through a bound parameter and through a field; each read back as stored, and stored
    // as SQL sees it (an empty text is text, not NULL).
    struct Case {
        Variant written;
        const char* storage;
    };
    const Case cases[] = {
        {QString(), "text"},
        {QString(""), "text"},
        {"a", "text"},
        {QStringLiteral("土地評価調書の長い名前"), "text"},
        {"b", "text"},   // a shorter text after a longer one through the same statements
        {Variant::null(), "null"},
    };
    int code = 0;
    for (const Case& c : cases) {
        const QString shown = c.written.isNull() ? QStringLiteral("Null") : c.written.toString();
        db->execute("INSERT INTO T_ALL (F_CODE, F_MEMO) VALUES (?, ?)", {++code, c.written});
        addRow(++code, {{"F_MEMO", c.written}});
        for (int row : {code - 1, code}) {
            const Variant read = valueOf(row, "F_MEMO");
            if (c.written.isNull()) {
                EXPECT_TRUE(read.isNull()) << row;
            } else {
                ASSERT_TRUE(read.isString()) << shown.toStdString();
                EXPECT_EQ(read.toString(), c.written.toString());
                EXPECT_FALSE(read.toString().isNull()) << shown.toStdString();
            }
            auto stored = db->openSnapshot("SELECT typeof(F_MEMO) AS T FROM T_ALL WHERE F_CODE = ?", {row});
            EXPECT_EQ(RecordAccess::Field(*stored, "T"), Variant(c.storage)) << shown.toStdString();
        }
    }
}

// Texts read again and again come back as stored: texts alike at both ends and of one length, each
// read in turn, and bytes that are no UTF-8, named as unreadable at every read.
TEST_F(DaoValues, RepeatedTextsReadBackAsStored)
{
    const QStringList texts{
        QStringLiteral("標準住宅地域の東側A"), QStringLiteral("標準住宅地域の西側A"),
        QStringLiteral("abcdefgh-1-stuvwxyz"), QStringLiteral("abcdefgh-2-stuvwxyz"),
        QStringLiteral("普通"), QString(QChar(0xFFFD)),   // a stored U+FFFD is an ordinary character
    };
    for (int i = 0; i < texts.size(); ++i)
        addRow(i + 1, {{"F_MEMO", texts[i]}});
    db->execute("INSERT INTO T_ALL (F_CODE, F_MEMO) VALUES (99, CAST(X'41FF42' AS TEXT))");
    dao::UnreadableTextShare share;
    for (int round = 0; round < 3; ++round) {
        share.renew();   // forgets the unreadable texts of the last round
        for (int i = 0; i < texts.size(); ++i) {
            const Variant read = valueOf(i + 1, "F_MEMO");
            EXPECT_EQ(read, Variant(texts[i])) << "round " << round << " text " << i;
            EXPECT_FALSE(dao::holdsUnreadableText(read.toString())) << i;
        }
        const QString bad = valueOf(99, "F_MEMO").toString();
        EXPECT_EQ(bad, QStringLiteral("A\uFFFDB")) << round;
        EXPECT_TRUE(dao::holdsUnreadableText(bad)) << "round " << round;
    }
}

TEST_F(DaoValues, StoredBytesReadAsTheUtf8DecoderReadsThem)
{
    // Well-formed texts of each length of sequence, and what is no UTF-8: overlong forms,
    // surrogates, past U+10FFFF, cut sequences, stray continuation bytes, and a byte order mark.
    QList<QByteArray> stored{
        "41", "7F", "C280", "DFBF", "E0A080", "E3818A", "EFBFBD", "EFBFBF", "F0908080", "F09F8FA0", "F48FBFBF",
        "E6A899E6BA96E4BD8FE5AE85E59CB0", "41EFBBBF42", "EFBBBF41", "EFBBBF",
        "C080", "C1BF", "E08080", "E09FBF", "EDA080", "EDBFBF", "F08F8080", "F4908080", "F5808080", "FF",
        "80", "BF41", "C2", "E381", "F09F8F", "41E3", "E38141", "F09F8F41", "C2C280",
    };
    // And bytes drawn at random, most of them high, so that every lead meets every follower.
    quint32 seed = 12345;
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int i = 0; i < 400; ++i) {
        QByteArray bytes;
        for (int n = 1 + int(next() % 12); n > 0; --n)
            bytes.append(char(next() % 4 == 0 ? next() % 0x80 : 0x80 + next() % 0x80));
        stored << bytes.toHex().toUpper();
    }
    dao::UnreadableTextShare share;
    for (int i = 0; i < stored.size(); ++i) {
        share.renew();   // only this text's unreadable bytes are named
        db->execute(QStringLiteral("INSERT INTO T_ALL (F_CODE, F_MEMO) VALUES (%1, CAST(X'%2' AS TEXT))")
                        .arg(i + 1)
                        .arg(QString::fromLatin1(stored[i])));
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString expected = decoder(QByteArray::fromHex(stored[i]));
        for (int round = 0; round < 3; ++round) {   // decoded, then kept, then read from where it is kept
            const QString read = valueOf(i + 1, "F_MEMO").toString();
            EXPECT_EQ(read, expected) << stored[i].constData() << " round " << round;
            EXPECT_EQ(dao::holdsUnreadableText(read), decoder.hasError()) << stored[i].constData();
        }
    }
}

TEST_F(DaoValues, AParameterBoundAgainHoldsItsNewValue)
{
    // Rows through one prepared INSERT and values through one prepared DELETE: empty texts
    // before and after texts, Null and numbers, so that each parameter goes from each to each.
    const QList<Variant> values{"", "", "a", "", Variant::null(), "", 7, "", "", "b"};
    for (int i = 0; i < values.size(); ++i) {
        dao::NewRow row(*db, "T_ALL");
        row.setField("F_CODE", i + 1);
        row.setField("F_TEXT", values[i]);
        row.setField("F_MEMO", values[(i + 3) % values.size()]);
        row.insert();
    }
    const auto stored = [](const Variant& v) { return v.isNull() ? v : Variant(v.toString()); };
    for (int i = 0; i < values.size(); ++i) {
        EXPECT_EQ(valueOf(i + 1, "F_TEXT"), stored(values[i])) << i;
        EXPECT_EQ(valueOf(i + 1, "F_MEMO"), stored(values[(i + 3) % values.size()])) << i;
    }
    for (const Variant& text : {Variant(""), Variant("a"), Variant("")})
        db->execute("DELETE FROM T_ALL WHERE F_TEXT = ?", {text});
    auto left = db->openSnapshot("SELECT F_CODE FROM T_ALL ORDER BY F_CODE");
    QList<int> codes;
    for (; !left->eof(); left->moveNext())
        codes << int(RecordAccess::Field(*left, "F_CODE").toLong());
    EXPECT_EQ(codes, (QList<int>{5, 7, 10}));   // Null, "7" and "b" were not asked for
}
