#pragma once
// Reads comma-separated CP932 text files into record objects, a block of lines at a time: a line
// (or a quoted item) longer than TextLineReader::kMaxLineBytes ends the reading with an error.
#include <QFile>
#include <QString>

class RecordBase;

class ClsTextFile {
public:
    ClsTextFile() = default;
    ~ClsTextFile();
    ClsTextFile(const ClsTextFile&) = delete;
    ClsTextFile& operator=(const ClsTextFile&) = delete;

    bool ReadOpenText(const QString& szPath);
    bool WriteOpenText(const QString& szPath, bool bOpenOutPut);
    void CloseText();
    // 0 read, -2 end of file, -1 error.
    qint16 FileRead(RecordBase& obTFmt);
    qint16 FileReadEx(RecordBase& obTFmt, bool bSkipFlg);
    QString FileReadGetLine();
    bool FileWrite(RecordBase& obTFmt);
    // True when no file is open or the open file is at its end; raises when an open failed.
    bool EOFText() const;
    // Why the last read failed when a line was too long; empty otherwise.
    QString ErrorText() const { return m_error; }

private:
    QString readLine();
    QString readItem(); // one item by the classic input rules; raises at the end of the file
    // Starts a read: drops the text already read, counting its lines.
    void dropRead();
    // Decodes the next block of whole lines onto the text; false at the end of the file.
    bool more();
    bool atEnd() { return m_pos >= m_text.size() && !more(); }

    enum class State { Closed, Reading, Writing, Failed };
    State m_state = State::Closed;
    QFile m_in;
    QByteArray m_pending; // bytes read after the last line end
    QString m_text;       // decoded lines from the start of the current read
    qsizetype m_pos = 0;
    qint64 m_linesDropped = 0;
    QString m_error;
    QFile m_out;
};
