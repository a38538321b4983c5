#pragma once
// The phrase picker "文章": the standard phrases of one category, from the phrase master of the
// card-storage folder or from the matching text column of another card, one of which the caller
// takes into its report. The dialog only hides itself; the caller reads Bunsho and unloads it.
#include <QDialog>

#include <array>
#include <memory>

class ClaSpread;
class QListWidget;
class QRadioButton;
class SpreadGrid;
class TextInput;

class FrmBunsho : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Bunsho READ Bunsho)
public:
    explicit FrmBunsho(QWidget* parent = nullptr);
    ~FrmBunsho() override;

    // Shows the phrases of category eBunKbn (1 to 18) modally; 1 when the user took a phrase,
    // 2 when the dialog was closed. szPath starts the folder chooser when the folder box is empty.
    Q_INVOKABLE int Disp(const QString& szPath, int eBunKbn);
    // The phrase in the preview box; "" when the list was empty.
    QString Bunsho() const;

    // 0 the phrase master, 1 another card.
    QRadioButton* OptSrc(int index) const { return m_opt[index]; }
    TextInput* TxtPath() const { return m_path; }
    QListWidget* LstKbn() const { return m_kbn; }
    SpreadGrid* Spd() const { return m_grid; }
    TextInput* TxtPreview() const { return m_preview; }

public slots:
    void CmdRef_Click();
    void CmdOK_Click();
    void CmdCancel_Click();
    // Fills the phrase list for the chosen source and category (nothing while preparing).
    void LoadList();
    // The active row's phrase into the preview box.
    void ShowActivePhrase();

private:
    void prepareGrid();
    void addPhrase(const QString& text);
    void loadFromMaster(int kbn);
    void loadFromCard(int kbn);
    int selectedKbn() const;

    QString m_szPath;
    int m_result = 2;
    bool m_loading = false;
    std::array<QRadioButton*, 2> m_opt{};
    TextInput* m_path = nullptr;
    QListWidget* m_kbn = nullptr;
    SpreadGrid* m_grid = nullptr;
    std::unique_ptr<ClaSpread> m_spd;
    TextInput* m_preview = nullptr;
};
