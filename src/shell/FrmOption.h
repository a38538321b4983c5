#pragma once
// The system settings dialog "設定": the card-storage folder (its databases created on request,
// seeded from the program's Kihon folder), the company data and the home prefecture.
#include <QDialog>
#include <QStringList>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class TextInput;

class FrmOption : public QDialog {
    Q_OBJECT
public:
    explicit FrmOption(QWidget* parent = nullptr);
    ~FrmOption() override;

    // Fills the controls from the settings and shows the dialog modally; returns when it hides
    // (OK that succeeded, Cancel or the close box). False when the user left the first settings
    // without OK, which ends the program.
    Q_INVOKABLE bool Disp();

    TextInput* ImTxtCardPath() const { return m_cardPath; }
    // 0 address, 1 company name, 2 telephone, 3 fax.
    TextInput* ImTxt(int index) const { return m_company[index]; }
    QComboBox* Cbo() const { return m_ken; }

    void CmdGetFolder_Click();
    void CsCmdOK_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The steps of OK that prepare the folder; false leaves the dialog open.
    bool prepareFolder(const QString& folder);
    bool createDatabases(const QString& folder);
    // Copies a shipped database when the folder lacks it; false when the user ends after a failure.
    bool seedFromKihon(const QString& folder, const QString& fileName, const QString& failureLine);
    void storeSettings();
    // Whether the dialog may close without OK; on the first start only after the user's yes, and
    // then the card-storage folder stored by the steps of OK goes back to what it was.
    bool MayLeave();
    // Removes what this dialog made for the first settings it leaves: the folders it created, when
    // they are empty, and the settings file, when it created it and it holds no value.
    void keepNothing();

    TextInput* m_cardPath = nullptr;
    std::array<TextInput*, 4> m_company{};
    QComboBox* m_ken = nullptr;
    QLabel* m_msg = nullptr;
    bool m_activated = false;
    bool m_firstStart = false; // no card-storage folder yet: closing ends the program
    bool m_left = false;       // the user left the first settings
    QString m_storedFolder;    // the card-storage folder stored when the dialog opened
    bool m_hadSettingsFile = false; // TsSystem.ini was there when the dialog opened
    QStringList m_madeFolders;      // the folders this dialog created, in order
};
