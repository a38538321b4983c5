#pragma once
// The similar-region registration screen of a card: the list of its neighbourhoods on the left;
// for the open neighbourhood its region data and standard land, and the grid of its similar
// regions with their standard lands.
#include "regions/RegionScreen.h"

#include <array>

class TextInput;

class FrmRuiji : public RegionScreen {
    Q_OBJECT
public:
    explicit FrmRuiji(QWidget* parent = nullptr);
    ~FrmRuiji() override;

    // Writes the open neighbourhood's standard land and its similar regions after the grid's
    // check; True when nothing is open or all was written.
    bool SaveCurrent() override;
    void SetupGrid() override;

    // How the screen names a column of a similar region: "" for one another screen shows,
    // UnshownColumn() for one no screen shows.
    QString Caption(const QString& column) const;

protected:
    void InitScreen() override;
    void OpenRecord(qint32 code) override { OpenRuijiOf(code); }
    void PrepareGridRow(int row) override;
    void DeleteStoredRow(dao::Database& db, std::int32_t code) override;

private:
    void buildCard();
    void OpenRuijiOf(qint32 code);
    void ShowJyokyoHeader(const ClsTTRJyokyo& rec);
    void LoadRuiji(qint32 jyokyoCode);
    bool CheckRuijiGrid();
    void SaveJyokyoHyojun(ClsTTRJyokyo& rec);
    void SaveRuiji(qint32 jyokyoCode);

    std::array<NumberInput*, 1> ImNum{};
    std::array<TextInput*, 5> ImTxt{};
};
