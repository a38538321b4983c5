#pragma once
// Small Jet databases built byte by byte for the Jet reader's tests: the header page, a page of
// usage maps, the catalogue (MSysObjects) and each table given as a definition page and one data
// page. No indexes, one page per table's rows.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace JetImage {

enum Version { Jet3 = 0, Jet4 = 1 };
// Column types as the file stores them.
enum Type { Boolean = 0x01, Integer = 0x03, Long = 0x04, Currency = 0x05, Double = 0x07, DateTime = 0x08,
            Text = 0x0a, Ole = 0x0b, Memo = 0x0c };

struct Column {
    QString name;
    Type type;
};
// Values: bool, int, qint64 for currency (ten-thousandths), double (a date: its serial day),
// QString, QByteArray for OLE; an invalid QVariant is Null.
struct Table {
    QString name;
    QList<Column> columns;
    QList<QVariantList> rows;
};

int pageSize(Version version);
// The file's bytes; Jet 3 texts in CP932. The tables' definitions are on pages 4, 6, 8 …
QByteArray build(Version version, const QList<Table>& tables);

} // namespace JetImage
