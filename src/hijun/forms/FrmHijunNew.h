#pragma once
// The new comparison table dialog "比準表新規作成": a table name, and what the table covers, built
// empty from the catalogue into the folder's Hijun.MDB. For the card-storage folder the table is
// tied to no region and covers one or all region kinds and one or all uses; for a card folder it
// is tied to one neighbourhood or similar region of the card and covers that region's kind and use.
#include "screens/ClsIME.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QProgressBar;

class FrmHijunNew : public QDialog {
    Q_OBJECT
public:
    explicit FrmHijunNew(QWidget* parent = nullptr);
    ~FrmHijunNew() override;

    // Takes the folder, decides the mode, fills the lists and shows the dialog modally. 1 when a
    // table was built (OK hid the dialog), 2 when it was closed without one.
    Q_INVOKABLE int Disp(const QString& szPath);

public slots:
    void CmdOK_Click();
    void CmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void decideMode();
    // The fixed size the guide text of the mode and the frames below it need.
    void fitToGuide();
    void fillNames();
    // The region kinds (card-storage mode) or sides (card mode); selecting the first entry
    // fills the second list.
    void fillChiiki();
    void CboChiiki_Click();
    void fillSymbols(int side);
    bool validate();
    // The table a creation makes: its name, then its region and use or its side and symbol.
    QStringList tableLines(const QString& name) const;
    bool confirm(const QString& name);
    // Opens the databases and builds the table; true when it was built.
    bool create(const QString& name);

    QString hijunFile() const;
    QString terrionFile() const;

    QString m_path;
    bool m_rootMode = true; // card-storage mode, else card mode
    bool m_created = false;
    ClsIME m_ime;

    QLabel* m_label1 = nullptr;
    QComboBox* m_hijun = nullptr;
    QLabel* m_lblChiiki = nullptr;
    QComboBox* m_chiiki = nullptr;
    QLabel* m_lblYouto = nullptr;
    QComboBox* m_youto = nullptr;
    QProgressBar* m_pbar = nullptr;
    QLabel* m_msg = nullptr;
};
