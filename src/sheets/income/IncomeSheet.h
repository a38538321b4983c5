#pragma once
// The frame's load and save for the income and cost sheets, whose record object holds one
// neighbourhood's row: a load that fails part-way leaves no neighbourhood open (the record may
// hold part of the row, and no save may write it under the neighbourhood shown before), and a
// save writes the row over its own neighbourhood's stored row or as a new one.
#include "sheets/frame/SheetScreen.h"

#include <memory>

class CalcRecord;

class IncomeSheet : public SheetScreen {
    Q_OBJECT
public:
    ~IncomeSheet() override;

protected:
    IncomeSheet(const Setup& setup, std::unique_ptr<CalcRecord> record);

    CalcRecord& Calc() const { return *m_calc; }

    // Fills the sheet from neighbourhood jyokyoCode's row, which the record object reads; an
    // error reaches LoadRegion.
    virtual void LoadSheet(qint32 jyokyoCode) = 0;
    // The grids whose drawing waits for the load.
    virtual QList<SpreadGrid*> Grids() const = 0;

    // Asks before row (1-based) of a grid is cleared: True for Yes.
    static bool AskClearRow(int row);

    void LoadRegion(qint32 code) override;
    bool WriteRegion(qint32 code) override;

private:
    std::unique_ptr<CalcRecord> m_calc;
};
