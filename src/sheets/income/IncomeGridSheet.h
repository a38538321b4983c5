#pragma once
// The layout the indirect income and cost sheets share: three cards of one grid each in the
// upper scroll area, reached through jump panels, and in the bottom pane the adoption panel
// (the price to adopt, the price box, the reason with its phrase buttons). Cells, the price box
// and the reason go into the record object at once; its calculator announces the results and
// the sheet shows what is announced. What an option does to the price box is the screen's own.
#include "records/StoredCell.h"
#include "screens/ClaSpread.h"
#include "sheets/income/IncomeSheet.h"

#include <QStringList>

#include <array>
#include <memory>

class NumberInput;
class QButtonGroup;
class QLabel;
class SheetGrids;
class TextInput;

class IncomeGridSheet : public IncomeSheet {
    Q_OBJECT
public:
    ~IncomeGridSheet() override;

    // A cell's header, and its row where the grid has several; the price box's caption.
    QString Caption(const QString& field) const override;

protected:
    // What the two sheets name differently.
    struct Sheet {
        QString grids;             // the grid table of SheetGrids
        std::array<Jump, 3> cards; // each card's caption (also its title and its option) and jump tip
        int noteCard = 2;          // the card with the note, over or under its grid
        bool noteUnderGrid = false;
        QStringList note;          // its lines, rich text
        QString frame;             // the adoption panel's caption
        QString priceLabel;
        QString priceField;        // the adopted price
        int phraseCategory = 0;    // of the reason box
        QStringList adoptionSources; // fields whose announcement applies the adoption again
    };

    IncomeGridSheet(const Setup& setup, const Sheet& sheet, std::unique_ptr<CalcRecord> record, Printing printing);

    // The rules of the selected option for the price box and the record; errors are ignored.
    virtual void ApplyAdoption() = 0;

    // For the adoption rules: the selected option (-1: none), the price box, the record.
    int SelectedOption() const;
    void LockPrice(bool locked);
    void ShowPrice(const Variant& value);
    StoredCell Cell(const QString& field) const;
    void Store(const QString& field, const Variant& value);
    void Store(const QString& field, const StoredCopy& value);

    void InitSheet() override;
    void LoadSheet(qint32 jyokyoCode) override;
    QList<SpreadGrid*> Grids() const override { return {Spd[0], Spd[1], Spd[2]}; }
    QScrollArea* ScrollAreaOf(QWidget* control) const override;

private:
    void buildCards();
    void buildAdoptionPanel();
    void InitGrids();

    void ShowField(const QString& szFieldName);
    // Blanks the cells of the results the present values give no figure for and names them in
    // the note under their grid.
    void BlankUncomputed();
    bool selectOption(const StoredCell& saiyo);
    void applyAdoption();
    void StoreCell(int grid, int col, int row);
    void StorePrice();
    void CellButton(int grid, int col, int row);
    void ClearGridRow(int grid, int row);

    const Sheet m_sheet;
    const SheetGrids& m_grids;
    std::array<SpreadGrid*, 3> Spd{};
    std::array<ClaSpread, 3> m_spd;
    QScrollArea* Scr0 = nullptr;
    QScrollArea* Scr1 = nullptr;
    QButtonGroup* OptSaiyo = nullptr;
    NumberInput* m_price = nullptr;
    TextInput* m_reason = nullptr;
    bool m_showing = false; // values going into the boxes store nothing
};
