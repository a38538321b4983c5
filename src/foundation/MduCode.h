#pragma once
// The code lists of Code.ini in the program folder: 67 lists of the appraisal vocabulary, one
// section each, loaded by list number and kept for the program's lifetime.
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

struct CodeItem {
    QString code; // as the file holds it ("00", "1111")
    QString name;
};

namespace MduCode {

constexpr int ListCount = 67;

// The default Code.ini: the 67 lists in CP932 with CR LF lines, byte for byte as start-up writes it.
QByteArray DefaultCodeIni();

// Reloads list 1 to 67 from its section of Code.ini (found without regard to case); any other
// number does nothing. A missing file or section leaves the list empty. A line is a code, a comma
// and a name or, where the section's first line holds two commas or more, a code, a group and a
// name: the first line sets the layout of every line. A section whose first line holds no comma
// has no name field and loads empty.
void LoadCodeList(int listNo);
// Reloads all 67 lists from one read of Code.ini.
void LoadCodeLists();

// The entries of a list in file order; empty for a list not loaded or a number outside 1 to 67.
const QList<CodeItem>& CodeItems(int listNo);
std::int32_t CodeCount(int listNo);
// The name of entry n (from 1); "" when the list has no such entry.
QString CodeNameAt(int listNo, int n);

} // namespace MduCode
