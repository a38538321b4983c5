/*
 * Adapts the shared engine to the 2011 form, whose file names can carry a letter for the survey
 * kind. prepare stores the kind program-wide through SetFileNames, and dispatchName, place and
 * EraseRin then build or match names with that letter. It must therefore be set before a line is
 * placed, and preparing a second engine for another kind changes the letter for both. place
 * derives the format version from the item count but, unlike the 2006 engine, leaves the items in
 * their order.
 */
#include "import/clsUniFmt2011.h"

#include "import/mdlUniFmt2011.h"

namespace {

struct VersionRow {
    const char16_t* fileName; // with "{x}" for the survey-kind letter
    qsizetype items;
    bool h23ko; // else "H22"
};

// Item counts of the newer versions, recognised under survey kind 2.
constexpr VersionRow kVersions[] = {
    {u"TAKUTI11_{x}.TXT", 102, false}, {u"TAKUTI12_{x}.TXT", 16, false}, {u"TAKUTI32.TXT", 91, false},
    {u"TAKUTI4.TXT", 168, false},      {u"TAKUTI5.TXT", 26, false},      {u"MIKOMI11_{x}.TXT", 96, false},
    {u"MIKOMI12_{x}.TXT", 16, false},  {u"{x}RINCHI11.TXT", 76, false},  {u"{x}RINCHI12.TXT", 16, false},
    {u"{x}RINCHI32.TXT", 37, false},   {u"JIREI10.TXT", 210, true},      {u"JIREI20.TXT", 147, true},
    {u"JIREI41.TXT", 129, true},       {u"JIREI42.TXT", 118, true},      {u"JIREI50.TXT", 82, true},
};

struct RinRow {
    const char16_t* fileName;
    std::initializer_list<std::int32_t> fields;
};

} // namespace

clsUniFmt2011::clsUniFmt2011() : UniFmtEngine(UniFmtLayouts::Form::F2011) {}

int clsUniFmt2011::kindColumn(std::int32_t nKouki) const
{
    // Kinds 3 and 4 reuse the columns of kinds 1 and 2, although their file names carry a letter
    // of their own.
    switch (nKouki) {
    case 1:
    case 3: return 0;
    case 2:
    case 4: return 1;
    default: return -1;
    }
}

QString clsUniFmt2011::dispatchName(const QString& pattern) const { return mdlUniFmt2011::FileName(pattern); }

void clsUniFmt2011::prepare(std::int32_t nKouki) { mdlUniFmt2011::SetFileNames(nKouki); }

std::int16_t clsUniFmt2011::place(const QList<QStringView>& items)
{
    m_formatVer = FORMAT_VER_H18;
    if (m_kouki == 2) {
        // H18 stands unless both count and name match: under kind 2 a TAKUTI11_k.TXT line of 102
        // items becomes H22, one of 101 stays H18.
        for (const VersionRow& row : kVersions) {
            if (row.items == items.size() && mdlUniFmt2011::IsFileName(row.fileName, TextFileName())) {
                m_formatVer = row.h23ko ? FORMAT_VER_H23KO : FORMAT_VER_H22;
                break;
            }
        }
    }
    m_oldFormat = 0;
    return placeStraight(items);
}

std::int16_t clsUniFmt2011::FileReadEx(bool) { return readLine(QLatin1Char(separator())); }

// Passes a comma whatever separator() returns, so the caller has to choose this method for JIREI
// files.
std::int16_t clsUniFmt2011::FileReadExJIREI(bool) { return readLine(QLatin1Char(',')); }

std::int16_t clsUniFmt2011::FileWrite(bool bNomalEnd) { return writeRecord(separator(), bNomalEnd); }

std::int16_t clsUniFmt2011::FileWrite_JireiH23(bool bNomalEnd) { return writeRecord(',', bNomalEnd); }

void clsUniFmt2011::EraseRin()
{
    static const RinRow rows[] = {
        {u"{x}RINCHI11.TXT", {4, 9}}, {u"{x}RINCHI12.TXT", {4}}, {u"{x}RINCHI13.TXT", {4, 11}},
        {u"{x}RINCHI20.TXT", {4}},    {u"{x}RINCHI2A.TXT", {4}}, {u"{x}RINCHI2B.TXT", {4}},
        {u"{x}RINCHI2C.TXT", {4}},    {u"{x}RINCHI2D.TXT", {4}}, {u"{x}RINCHI2E.TXT", {4}},
        {u"{x}RINCHI31.TXT", {4, 74}}, {u"{x}RINCHI32.TXT", {4}}, {u"{x}RINCHI3A.TXT", {4}},
        {u"{x}RINCHI3B.TXT", {4}},    {u"{x}RINCHI3C.TXT", {4}}, {u"{x}RINCHI4.TXT", {4}},
    };
    for (const RinRow& row : rows)
        if (mdlUniFmt2011::IsFileName(row.fileName, TextFileName()))
            return eraseRinFields(row.fields);
}
