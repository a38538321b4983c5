#pragma once
// The about box: product, version and program folder, the maker's home page, and the check for
// a newer version on request.
#include <QDialog>

class QLabel;
class QPushButton;

class FrmVer : public QDialog {
    Q_OBJECT
public:
    explicit FrmVer(QWidget* parent = nullptr);
    ~FrmVer() override;

    QLabel* lblVersion() const { return m_version; }
    QLabel* LblPath() const { return m_path; }
    QPushButton* Command2() const { return m_check; }

private:
    QLabel* m_version = nullptr;
    QLabel* m_path = nullptr;
    QPushButton* m_check = nullptr;
};
