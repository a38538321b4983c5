#pragma once
// The neighbourhood registration screen of a card: the list of its neighbourhoods on the left,
// the card of one neighbourhood on the right (region kind and use, standard land) with the grid
// of its subject lands below.
#include "regions/RegionScreen.h"

#include <array>

class QComboBox;
class TextInput;

class FrmJyokyo : public RegionScreen {
    Q_OBJECT
public:
    explicit FrmJyokyo(QWidget* parent = nullptr);
    ~FrmJyokyo() override;

    // A new neighbourhood by the symbol dialog, opened at once.
    void CsCmdNew_Click();

    // Writes the open neighbourhood and its subject lands after the card's check; True when
    // nothing is open or all was written.
    bool SaveCurrent() override;
    void SetupGrid() override;

    // How the screen names a column of its neighbourhood (Caption) or of a subject land
    // (TaishoCaption): "" for one another screen shows, UnshownColumn() for one no screen shows.
    QString Caption(const QString& column) const;
    QString TaishoCaption(const QString& column) const;

protected:
    void OpenDatabases(const QString& folder) override;
    void CloseDatabases() override;
    void InitScreen() override;
    bool HandleCommand(const QString& id) override;
    void OpenRecord(qint32 code) override { OpenJyokyo(code); }
    void PrepareGridRow(int row) override { prepareTaishoRow(row); }
    void DeleteStoredRow(dao::Database& db, std::int32_t code) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The neighbourhood card (FrmJyokyo.cpp).
    void buildCard();
    void OpenJyokyo(qint32 code);
    void RecordToCard(const ClsTTRJyokyo& rec);
    void CboChiikiKbn_Change();
    bool CheckCard();
    bool keepsStoredKind() const;
    void CardToRecord(ClsTTRJyokyo& rec);
    void RenameJyokyo();
    void DeleteJyokyo();
    qint32 proposedSymbol();
    // Shows the symbol dialog with the record; True on OK.
    bool askSymbol(ClsTTRJyokyo& rec);

    // The subject-land grid (FrmJyokyoTaisho.cpp).
    void LoadTaisho(const ClsTTRJyokyo& rec);
    void SaveTaisho(const ClsTTRJyokyo& rec);
    void prepareTaishoRow(int row);
    void Spd_LeaveCell(int newCol, int newRow);

    dao::DatabasePtr m_dbHijun; // Hijun.MDB of the card, held open only

    QPushButton* CsCmdNew = nullptr;
    QPushButton* CsCmdImport = nullptr;
    QComboBox* CboChiikiKbn = nullptr;
    QComboBox* CboYoutoName = nullptr;
    QComboBox* Cbo4 = nullptr;
    std::array<NumberInput*, 7> ImNum{};
    std::array<TextInput*, 8> ImTxt{};
    // The open neighbourhood's stored kind has no entry to show: its kind and use are kept as
    // stored until the user picks a kind.
    bool m_kindKept = false;
};
