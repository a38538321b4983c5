#pragma once
// What the two unified-format engines share: the field table, key lookup, the line reader and
// writer, and the record-set transfers. The forms differ in their choice tables, separators,
// version recognition and the writing of an empty text.
#include "import/UniFmtField.h"
#include "import/UniFmtLayouts.h"
#include "platform/TextLineReader.h"
#include "platform/Val.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QStringView>

#include <string>
#include <string_view>
#include <vector>

namespace dao {
class Recordset;
}

class UniFmtEngine {
public:
    virtual ~UniFmtEngine();
    UniFmtEngine(const UniFmtEngine&) = delete;
    UniFmtEngine& operator=(const UniFmtEngine&) = delete;

    inline static const QString FORMAT_VER_H18 = QStringLiteral("H18");

    std::int32_t DataCnt() const { return std::int32_t(m_fields.size()); }
    std::int32_t StartColNo() const { return m_startColNo; }
    void StartColNo(std::int32_t lnCol) { m_startColNo = lnCol; }
    const QString& TextFileName() const { return m_textFileName; }
    std::int16_t OldFormat() const { return m_oldFormat; }
    const QString& FormatVer() const { return m_formatVer; }
    std::int16_t TextFileNo() const { return m_fileNo; }

    // Key: a field number, a field name ("COLDATA01") or an item path ("[..][..]", compared
    // with every character widened). A key that names no field reads as the empty text.
    Variant COLDATA(const Variant& szKey) const;
    void COLDATA(const Variant& szKey, const Variant& vValue);
    // COLDATA(lnField, text) for a text read in place: the field writes it into a text of its
    // own, kept from value to value (Variant::setText).
    void COLDATAText(std::int32_t lnField, QStringView text);
    QString LongName(const Variant& szKey) const;
    QString FieldName(const Variant& szKey) const;
    QString ColName(const Variant& szKey) const;
    std::int32_t NaviNo(const Variant& szKey) const;
    QString FieldType(const Variant& szKey) const;
    std::int32_t Length(const Variant& szKey) const;
    QString MaxValue(const Variant& szKey) const;
    QString MinValue(const Variant& szKey) const;
    std::int32_t SmallNum(const Variant& szKey) const;

    // -1 when a layout was loaded, 0 otherwise (the previous layout then stays).
    std::int16_t InitClass(std::int32_t nKouki, const QString& szFullPath, std::int32_t nStartColNo = 3);

    std::int16_t FileReadOpenText(const QString& szPath);
    std::int16_t FileWriteOpenText(const QString& szPath, bool bOpenOutPut = true);
    void FileCloseText();
    std::int16_t FileEOFText() const;
    // Why the last file read stopped with -1 (a line too long), kept after the close; empty otherwise.
    const QString& ReadError() const { return m_readError; }
    // 0 read, -2 end of file, -3 item count differs from the layout, -1 failure.
    virtual std::int16_t FileReadEx(bool bSkipFlg = false) = 0;

    // A field's value on a line being read: a number field's item as its number, a text field's
    // as a view into the line, or what the field holds when the line did not reach it.
    class Value {
    public:
        // What the field holds, when the line did not reach it; nullptr otherwise.
        const Variant* held() const { return m_held; }
        bool isText() const { return m_line != nullptr; }
        double number() const { return m_number; }
        // Valid until the next line is read.
        QStringView text() const { return m_text; }
        // The value as COLDATA gives it: a text then shares the line's storage.
        Variant variant() const;

    private:
        friend class UniFmtEngine;
        explicit Value(const Variant& held) : m_held(&held) {}
        explicit Value(double number) : m_number(number) {}
        Value(QStringView text, const QString& line) : m_text(text), m_line(&line) {}

        const Variant* m_held = nullptr;
        double m_number = 0;
        QStringView m_text;
        const QString* m_line = nullptr; // holding m_text
    };
    // Reads the next line at `separator` as FileReadEx does ("," for the files of FileReadExJIREI)
    // and, when it was read (0 or -3), hands every field's value in order to take(i, value),
    // i counted from 0. The line is held until the next read: a text to be kept longer is taken as
    // a string (`variant`).
    template <class Take>
    std::int16_t ReadValues(QChar separator, Take&& take)
    {
        const std::int16_t result = readLine(separator);
        if (result == 0 || result == -3)
            for (qsizetype i = 0; i < m_fields.size(); ++i)
                take(i, valueAt(i));
        return result;
    }
    // 0 written, -1 a field could not be written.
    virtual std::int16_t FileWrite(bool bNomalEnd = true) = 0;

    std::int16_t RsToObj(dao::Recordset& obRs);
    std::int16_t ObjToRs(dao::Recordset& obRs);
    std::int16_t ClearData();
    virtual void EraseRin() = 0;

    static QString GetExistSimbolNameFromFileName(const QString& szFileName);
    static QString GetFileName(const QString& szFullPath);
    static QString GetDirName(const QString& szFullPath);

protected:
    explicit UniFmtEngine(UniFmtLayouts::Form form);

    // Column of the choice table for a survey kind (0 or 1), -1 when the kind is refused.
    virtual int kindColumn(std::int32_t nKouki) const = 0;
    virtual QString comparedName(const QString& fileName) const = 0;
    virtual QString dispatchName(const QString& pattern) const = 0;
    virtual void prepare(std::int32_t nKouki) { (void)nKouki; }
    // Stores the items of a line and gives the read result.
    virtual std::int16_t place(const QList<QStringView>& items) = 0;
    // Whether place puts a line of that many items into the fields in order, the first item into
    // the first field, as placeStraight does.
    virtual bool placesStraight(qsizetype items) const
    {
        (void)items;
        return true;
    }
    virtual std::string_view emptyTextItem() const = 0;
    virtual char separator() const = 0;
    // Whether the grid of the layout paints the field columns, coded ones tinted.
    virtual bool tintsCodedColumns() const { return false; }

    std::int16_t readLine(QChar separator);
    // The next line of the file, valid until the next read: 0, or readLine's -2 or -1.
    std::int16_t nextLine(QByteArrayView& bytes);
    // Places a line as readLine places the line it reads.
    std::int16_t placeLine(QByteArrayView bytes, QChar separator);
    // Places a line split by EscapeMarkers::SplitUndecoded as readLine places the line it reads.
    std::int16_t placeUndecoded(QByteArrayView items, const std::vector<qint32>& starts);
    // Places the items of m_items, the line just split, and gives the read result.
    std::int16_t placeItems();
    std::int16_t placeStraight(const QList<QStringView>& items);
    // Field (1-based) takes the item of the line being read.
    void store(std::int32_t field, QStringView item)
    {
        LineItem& waiting = m_lineItems[size_t(field - 1)];
        waiting.text = item;
        waiting.line = m_lineNo;
    }
    std::int16_t writeRecord(char separator, bool bNomalEnd);
    void eraseRinFields(std::initializer_list<std::int32_t> fields);

    std::int32_t m_kouki = 0;
    QString m_formatVer;
    std::int16_t m_oldFormat = 0;

private:
    friend class UniFmtGrid; // the grid members, in the wizards library

    // An item of the line last read stays a view into the line until its value is asked for.
    struct LineItem {
        QStringView text;
        std::uint32_t line = 0; // the line it came from; 0 once the field holds its value
        bool isText = false;    // the field's, kept beside the item
    };

    // 0-based, -1 when none; a field number held as a Long is taken straight.
    std::int32_t index(const Variant& szKey) const
    {
        const std::int32_t* n = szKey.longIf();
        return !n ? keyIndex(szKey) : *n >= 1 && *n <= m_fields.size() ? *n - 1 : -1;
    }
    std::int32_t keyIndex(const Variant& szKey) const;
    // The field a key names, nullptr when none; its Value may still wait in m_lineItems.
    const UniFmtField* Field(const Variant& szKey) const;
    Value valueAt(qsizetype i) const
    {
        const LineItem& item = m_lineItems[size_t(i)];
        if (!item.line)
            return Value(m_fields[i].Value);
        if (!item.isText)
            return Value(ValDecimal(item.text));
        // Only the line before the one being read may still have items waiting.
        return Value(item.text, item.line == m_lineNo ? m_itemText : m_prevItemText);
    }
    Variant value(qsizetype i) const { return valueAt(i).variant(); }
    void setValue(qsizetype i, const Variant& v);
    // Field i was given a value other than an item of the line being read.
    void given(qsizetype i);
    // Turns a waiting item of field i into the field's Value.
    void settle(qsizetype i);
    std::int32_t numberIndex(double number) const;
    std::int32_t textIndex(const QString& key) const;
    bool writeItem(const UniFmtField& f, std::string& out) const;

    UniFmtLayouts::Form m_form;
    QList<UniFmtField> m_fields;
    const UniFmtLayouts::Keys* m_keys = nullptr; // of the layout in m_fields
    std::int32_t m_startColNo = 0;
    QString m_textFileName;
    std::int16_t m_fileNo = 0;
    TextLineReader m_in;
    QString m_readError;
    QString m_itemText;         // the items of the line last read, decoded
    QString m_prevItemText;     // the line before, while its waiting items are settled
    QList<QStringView> m_items; // into m_itemText
    bool m_placedStraight = false; // every field holds the item of its place on the line last read
    std::vector<LineItem> m_lineItems; // one per field
    std::uint32_t m_lineNo = 0;
    QFile m_out;
    std::string m_line; // the line being written, in CP932
};
