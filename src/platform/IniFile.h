#pragma once
// Settings files of the INI form with the classic profile semantics: CP932 text, CR LF lines,
// section and key names matched without regard to case, blanks around names and values
// ignored, the first of repeated sections or keys wins. Writes keep every other line byte for
// byte, whatever its encoding, and replace the file atomically.
#include <QString>
#include <QStringList>

namespace IniFile {

// The value of the key, blanks around it removed and one pair of enclosing quotes taken off;
// the default (trailing blanks removed) when the file, section or key is missing. Like a read
// into a buffer of bufferSize bytes, at most bufferSize - 1 CP932 bytes come back, cut on a
// character boundary.
QString readString(const QString& file, const QString& section, const QString& key,
                   const QString& defaultValue = QString(), int bufferSize = 255);

// Sets the key to the value: an existing key line is replaced where it stands, a new key goes
// after the last line of its section, a missing section is added at the end of the file, a
// missing file is created. Line breaks in the value are dropped, so the value stays on its
// line. False when the file cannot be read or written, or the section or key holds a line break.
bool writeString(const QString& file, const QString& section, const QString& key, const QString& value);

// The lines of the section, blanks around each removed and blank lines skipped, joined by NUL
// characters. Like a read into a buffer of bufferSize bytes: the text stops 2 bytes short of it.
// Empty when the file or section is missing.
QString readSection(const QString& file, const QString& section, int bufferSize = 32765);
// readSection of each named section, from one read of the file.
QStringList readSections(const QString& file, const QStringList& sections, int bufferSize = 32765);

// Replaces the lines of the section by the given ones, separated by line breaks or NUL, each
// written as it stands; adds the section at the end of the file when missing. False when the
// file cannot be read or written, or the section name holds a line break.
bool writeSection(const QString& file, const QString& section, const QString& lines);

// Why the settings file lying at `file` can be neither read nor written: it is no regular file nor
// (in the program folder) a link to one, but a link to nothing, a folder, a FIFO; empty when it can
// be, or when nothing lies there.
QString refusal(const QString& file);

} // namespace IniFile
