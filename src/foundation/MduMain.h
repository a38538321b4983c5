#pragma once
// Shared utilities of the foundation: paths, settings files, Null values, error boxes,
// rounding of doubles; files, texts, dates and the choosers.
#include "platform/Variant.h"
#include "platform/VbError.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace MduMain {

// Paths. Inside the program "/" separates; a path ending in "\" counts as ended too.
QString AddPathSep(const QString& path);
bool IsFolder(const QString& path);
bool IsFile(const QString& path);
// The size of the file at the path (through links), by its bytes; 0 when there is none.
qint64 FileLength(const QString& path);

// Null values.
Variant NullToStr(const Variant& value);
Variant NullToZero(const Variant& value);

// Settings files (full path of the file). Missing file, section or key read as "".
// A value comes back with at most IniValueBytes CP932 bytes (a buffer of 255 less its NUL).
constexpr int IniValueBytes = 254;
QString ReadIniString(const QString& section, const QString& key, const QString& file);
// Non-zero on success; the file and section are created when missing.
std::int32_t WriteIniString(const QString& section, const QString& key, const QString& file, const QString& value);
// The section's lines joined by NUL characters.
QString ReadIniSection(const QString& section, const QString& file);
// Replaces the section by the lines of the text (joined by CR LF); non-zero on success.
std::int32_t WriteIniSection(const QString& section, const QString& file, const QString& text);

// Error boxes that end the error handlers: the unexpected-error box (nothing for number 0)
// and the fatal-error box. Two refusals of the database are states the user can act on, not
// unexpected errors, and are told as such: a write to a card this window has read-only (the
// error's description says why) and a write refused because another window or computer uses the
// data.
void ShowErrMsg(const VbError& error);
void ShowErrMsg(int number, const QString& description);
// The error of any exception as the handlers see it: a VbError as it is, another exception as
// the unspecified failure -2147467259 with its text.
VbError ErrorOf(const std::exception& error);
void ShowFatalErrMsg(const VbError& error);
void ShowFatalErrMsg(int number, const QString& description);

// Rounds at the unit 10^digits (digits <= 0: -digits decimals) by mode 1 half up, 2 truncate
// or 6 round up (adding 0.9 of the unit); modes 3 and 4 keep three leading digits (half up,
// truncated) and mode 5 two (half up), whatever digits says; any other mode gives 0. Symmetric
// about zero. Raises Overflow where a step leaves the fixed-point or single-precision range.
double RoundValue(double value, std::int16_t mode, std::int16_t digits);

// Shared utilities of the screens and classes. File-system and dialog routines trap their own
// errors; the text, date and combo routines let theirs reach the caller.

// Files and paths. Both "/" and "\" separate folders.
// Creates one folder; false when it exists already or its parent is missing.
bool MakeFolder(const QString& path);
// Deletes the file, or the files its name matches with the wildcards "*" and "?" (names compared
// without regard to case); errors are ignored.
void DeleteFile(const QString& path);
// Copies one file over the target (replaced atomically); false on any error.
bool CopyFileSafe(const QString& source, const QString& target);
QString GetFileNamePart(const QString& path); // after the last separator; "" without one
QString GetFolderPart(const QString& path);   // up to and including the last separator; "" without one
QString StripExtension(const QString& name);  // before the last "."; unchanged without one
// The form of the path for command lines of other programs: this file system has no short names,
// so the path itself when it exists and "" when it does not.
QString ShortPathName(const QString& path);

// Texts.
bool SameText(const QString& a, const QString& b); // equal after conversion to upper case
int LenAnsi(const QString& text);                   // length in CP932 bytes
// The Roman numeral of 1 to 100 in capitals ("IV", "XC", "C"); "" for any other n.
QString RomanNumeral(int n, bool bFullWidth);

// Dates.
std::int32_t TodayYMD(); // year * 10000 + month * 100 + day
// A date text holding "/" as "YYYYMMDD"; any other text unchanged; "" when it is no date.
QString DateToYMD(const QString& text);
// "元" for 1; otherwise n with at least as many digits as the format has "0" placeholders ("00", "#0").
QString FormatEraYear(std::int32_t n, const QString& format);
// Era year, month and day of a "YYMMDD" or "YYYYMMDD" text as "05年03月15日" (year 1 as "元"; bNoPad
// drops leading zeros, bFullWidth gives full-width digits); "" for any other length and for a text
// with any character that is no ASCII digit ("2023/1/1", "abcdef", bytes that are not UTF-8).
QString YMDToKanjiDate(const QString& text, bool bFullWidth, bool bNoPad);
// The one reader of a stored date "YYYYMMDD": the day it names; nothing for a text that is not
// eight ASCII digits of a real day.
std::optional<QDate> StoredDay(const QString& text);
// Whether a stored date that is not empty names no day (StoredDay), or was read from bytes that
// are not UTF-8.
bool UnreadableDate(const QString& text);

// Folder and file choosers through FileDialogService; "" when cancelled. An empty title is
// replaced by the default one, and an empty folder of the file chooser by the program folder; the
// overloads taking references write these back to the caller's variables. The filter takes Qt's
// name filters ("ﾃｷｽﾄ (*.txt);;すべて (*.*)").
QString BrowseFolder(QWidget* owner, const QString& startFolder, QString& title);
QString BrowseFolder(QWidget* owner, const QString& startFolder, const QString& title);
QString OpenFileDialog(QWidget* owner, const QString& filter, QString& folder, QString& title);
QString OpenFileDialog(QWidget* owner, const QString& filter, const QString& folder, const QString& title);

} // namespace MduMain
