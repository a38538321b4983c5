#pragma once
// The program's own folder and file chooser. It lists a folder by the bytes of its names and
// looks at each entry by them, so a folder or file another system named in Shift_JIS is shown,
// entered and chosen, and the path it gives back names that very entry.
#include "platform/FileDialogService.h"
#include "widgets/FileNameFilter.h"

#include <QDialog>
#include <QList>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class FileChooser : public QDialog {
    Q_OBJECT
public:
    explicit FileChooser(const FileDialogRequest& request, QWidget* parent = nullptr);

    // The chosen path, "/" between names, each name as NativeName holds it; empty until chosen.
    const QString& chosen() const { return m_chosen; }
    // The folder listed.
    const QString& folder() const { return m_folder; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enter(const QString& folder);
    void list();
    void useFilter();
    bool listTyped();
    void activate(QTreeWidgetItem* item);
    void pick(QTreeWidgetItem* item);
    void makeFolder();
    bool showsPicked() const;
    QString typedPath() const;
    QString pathNamed(const QString& text) const;
    void choose(const QString& path);
    void warn(const QString& text);

    FileDialogRequest::Kind m_kind;
    QList<FileNameFilter> m_filters;
    std::optional<FileNameFilter> m_typed; // patterns typed in the name box, listing in the chosen filter's place
    QString m_folder;
    QString m_home;
    QString m_picked; // the entry whose name the name box shows as picked from the list
    QString m_chosen;

    QLineEdit* m_place;
    QToolButton* m_up;
    QTreeWidget* m_entries;
    QLabel* m_note;
    QLineEdit* m_name;
    QComboBox* m_filter;
};
