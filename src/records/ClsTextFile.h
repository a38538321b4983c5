#pragma once
// Reads comma-separated CP932 text files into record objects.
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

private:
    QString readLine();
    QString readItem(); // one item by the classic input rules; raises at the end of the file

    enum class State { Closed, Reading, Writing, Failed };
    State m_state = State::Closed;
    QString m_text; // the whole decoded file while reading
    qsizetype m_pos = 0;
    QFile m_out;
};
