#pragma once
// Reads the Jet (.MDB) databases of the older edition, read-only, through libmdb: a file is told
// by its header and copied, table by table, into a new SQLite database that the program then
// reads like its own.
#include <QByteArray>
#include <QString>

namespace jet {

// True when the file begins with the header of a Jet 3 or Jet 4 database.
bool IsJetFile(const QString& path);

// Copies every user table of the Jet file `source` into a new database at `destination`
// (DatabaseExists when it is there): the columns with their classic types, every row. Jet 3
// keeps its texts in a code page, `jet3Encoding` names it (iconv name); Jet 4 texts are
// Unicode. OLE and binary columns are left out. A file libmdb cannot read raises
// UnrecognisedFormat; the destination is removed again on any failure.
void CopyToSqlite(const QString& source, const QString& destination, const QByteArray& jet3Encoding = "CP932");

} // namespace jet
