#pragma once
// The frame's load and save for the income and cost sheets, whose record object holds one
// neighbourhood's row: a load that fails part-way leaves no neighbourhood open (the record may
// hold part of the row, and no save may write it under the neighbourhood shown before), and a
// save writes the row over its own neighbourhood's stored row or as a new one. Printing prints
// the sheet of every selected neighbourhood in list order.
#include "sheets/frame/SheetScreen.h"

#include <QHash>
#include <QMap>

#include <cstdint>
#include <memory>

class CalcRecord;
class ClaSpread;
class QLabel;

class IncomeSheet : public SheetScreen {
    Q_OBJECT
public:
    ~IncomeSheet() override;

    // The name the note gives a field: the caption the screen shows it under.
    virtual QString Caption(const QString& field) const;

protected:
    // How a selected neighbourhood prints: the builder's member for its sheet, and whether one
    // that can no longer be read ends the run (the pages before it print) or is passed over.
    struct Printing {
        void (ClsRpt_CoRpt::*member)(const ClsTTRJyokyo&, std::int32_t) = nullptr;
        bool stopAtMissing = false;
    };

    IncomeSheet(const Setup& setup, std::unique_ptr<CalcRecord> record, Printing printing);

    CalcRecord& Calc() const { return *m_calc; }
    // The user changed the open sheet since it was read or written.
    void Edited() { m_unsaved = true; }

    // Fills the sheet from neighbourhood jyokyoCode's row, which the record object reads; an
    // error reaches LoadRegion.
    virtual void LoadSheet(qint32 jyokyoCode) = 0;
    // The grids whose drawing waits for the load.
    virtual QList<SpreadGrid*> Grids() const = 0;
    // Values the screen derives for showing only (stored nowhere) that it shows blank for want of
    // a figure, by caption: the note names them with the record's own.
    virtual QStringList ShownWithoutFigure() const { return {}; }

    // A computed value too large for the box that shows it: the box shows it blank and the note
    // names it with its value; False once it fits again.
    void SetTooLarge(const QString& field, bool tooLarge);
    // A computed figure shown blank because it rests on one shown blank (ShownCells::restsOnUnshown),
    // named in the note.
    void SetRestsOnUnshown(const QString& field, bool rests);
    // The fields shown blank so, to show again after a change: the figure they rest on may show now.
    QStringList RestingOnUnshown() const { return m_restsOnUnshown; }
    // A stored value its box shows blank for want of a reading: the note names it as `unshown`
    // (StoredCell::Unshown); "" once it shows again.
    void SetUnshown(const QString& field, const QString& unshown);

    // What a grid cell enters: its value; an emptied number cell 0, as the sheets read an input
    // without a value.
    static Variant CellInput(const ClaSpread& spd, int col, int row);
    // Widens each number column of the grid to show the widest number its cells hold (the bounds
    // of their range, grouped), so that a number in range never shows as "#".
    static void FitNumberColumns(ClaSpread& spd);

    // Asks before row (1-based) of a grid is cleared: True for Yes.
    static bool AskClearRow(int row);

    void LoadRegion(qint32 code) override;
    bool WriteRegion(qint32 code) override;
    bool CanPrint() const override { return true; }
    void PrintPages(ClsRpt_CoRpt& rpt, qint32 ePrintMode) override;

    // The note under the guide: the values the recalculation could not compute, a line for each
    // reason, the values too large for their boxes, the prices below 0, each by its caption, and
    // the stored values shown blank. Its
    // lines keep their place while empty, so nothing below moves.
    void ShowNote();
    // Each value the row holds past what its figure usually takes, by its caption, with every digit.
    QStringList UnusualValues() const;

private:

    std::unique_ptr<CalcRecord> m_calc;
    QLabel* m_note = nullptr;
    // Adds the field to a list the note names, or takes it out, and shows the note again.
    void SetNamed(QStringList& named, const QString& field, bool on);
    QStringList m_tooLarge;
    // The totals typed over their parts, worked out once a recalculation has run through (the
    // parts agree again only at its end): named in the note, and a replaced one said beside it.
    void ShowTypedTotals();
    QHash<QString, double> m_typedTotals; // as the note last named them
    QString m_typedLine;                  // the note's line of them
    bool m_typedPending = false;          // a look at them is queued
    QStringList m_restsOnUnshown;
    QMap<QString, QString> m_unshown;
    bool m_unsaved = false;
    const Printing m_printing;
};
