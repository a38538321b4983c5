#pragma once
// The one way the system asks for a folder or a file. The program installs its own chooser
// (widgets library, FileDialogs), which goes by the bytes of names; a test installs its own
// service to answer and record the requests. With none installed every request is cancelled.
#include <QString>

class QWidget;

struct FileDialogRequest {
    enum class Kind { Folder, OpenFile, SaveFile };
    Kind kind = Kind::Folder;
    QString title;
    QString folder; // where the dialog starts; may be empty
    QString filter; // name filters, "テキスト (*.txt);;すべて (*.*)" or "テキスト|*.txt|すべて|*.*"
    QWidget* owner = nullptr;
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;

    // The chosen path with "/" separators, or the empty text when the user cancels.
    static QString chooseFolder(QWidget* owner, const QString& startFolder, const QString& title);
    static QString chooseOpenFile(QWidget* owner, const QString& filter, const QString& folder, const QString& title);
    // A file to write; folder may name the proposed file.
    static QString chooseSaveFile(QWidget* owner, const QString& filter, const QString& folder, const QString& title);
    // A file of a kind ("pdf", "xlsx") to write, proposed by name: the dialog starts where that
    // kind was saved last (kept in the settings across sessions), at first in the user's
    // documents folder (XDG), else the home folder; the chosen folder is kept. The name proposed is
    // the text a person reads (a card folder's name in it, say, written in Shift_JIS by another
    // system), so the new file is named in that text.
    static QString chooseSaveFileOfKind(QWidget* owner, const QString& filter, const QString& kind,
                                        const QString& name, const QString& title);

    // Installs a service for its lifetime; the one installed before comes back afterwards.
    class Override {
    public:
        explicit Override(FileDialogService& service);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        FileDialogService* m_previous;
    };

protected:
    virtual QString present(const FileDialogRequest& request) = 0;
};
