#pragma once
// Reads the Jet (.MDB) databases of the older edition, read-only, through libmdb: a file is told
// by its header and copied, table by table, into a new SQLite database that the program then
// reads like its own.
//
// libmdb trusts the file: a damaged one can make it loop, read past its buffers or stop early
// as if the data ended there. So the copy runs in a child process (this program started again
// with a hidden first argument) under a time and memory bound, checks every table it copies
// against the table's definition, and the destination appears only for a complete copy.
#include <QByteArray>
#include <QString>

#include <optional>

namespace jet {

// Bounds of one copy's child process.
struct Limits {
    int seconds = 0;       // wall time
    qint64 memory = 0;     // heap on top of what the program holds at start, in bytes

    // Bounds for a file of this size: two minutes and ten seconds per MB (a slow machine copies
    // about 1 MB in 10 s), 512 MB of heap.
    static Limits forFile(qint64 size);
};

// True when the file begins with the header of a Jet 3 or Jet 4 database.
bool IsJetFile(const QString& path);

// Copies every user table of the Jet file `source` into a new database at `destination`
// (DatabaseExists when it is there): the columns with their classic types, every row. Jet 3
// keeps its texts in a code page, `jet3Encoding` names it (iconv name); Jet 4 texts are
// Unicode. OLE and binary columns are left out. A file that is no Jet database raises
// UnrecognisedFormat; a damaged one (cut short, a table that cannot be read or whose rows do
// not match its definition, a read that libmdb reports, a copy past its bounds) CannotOpen.
// On any failure the destination is not written.
void CopyToSqlite(const QString& source, const QString& destination, const QByteArray& jet3Encoding = "CP932");
void CopyToSqlite(const QString& source, const QString& destination, const QByteArray& jet3Encoding,
                  const Limits& limits);

// The child's side: when the arguments are a copy request, runs it and gives the process's
// exit code; otherwise nothing. Every main() of a program that copies calls it first.
std::optional<int> RunCopyRequest(int argc, char** argv);

} // namespace jet
