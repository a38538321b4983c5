#pragma once
// The direct income-approach sheet (収益価格算出表(直接)) of one neighbourhood: ten cards of
// boxes, combos and two grids in a scroll area, with the formula of the focused field in the
// pane below. Every edit goes into the record object at once; its calculator computes the
// derived fields and announces them, and the screen only shows what is announced. The row is
// written when the frame saves.
#include "screens/ClaSpread.h"
#include "sheets/income/IncomeSheet.h"

#include <QHash>
#include <QMultiHash>

class CalcShuekiChoku;
class QLabel;
class QScrollArea;
class SpreadGrid;

class FrmShuekiChoku : public IncomeSheet {
    Q_OBJECT
public:
    FrmShuekiChoku();
    ~FrmShuekiChoku() override;

    // A box, combo or grid by its name ("ImNum(18)", "ImTxt(0)", "Cbo(2)", "Spd(0)").
    QWidget* Control(const QString& name) const { return m_controls.value(name); }
    // The formula pane's word and number texts.
    QString GuideWords() const;
    QString GuideNumbers() const;
    // A grid cell's head and row, else the caption of the box that edits or shows the field.
    QString Caption(const QString& field) const override;
    // The grids' heads and cells as an opened sheet starts; what a sheet built only to name its
    // fields needs.
    void InitGrids();

protected:
    void InitSheet() override;
    void LoadSheet(qint32 jyokyoCode) override;
    QList<SpreadGrid*> Grids() const override { return {Spd[0], Spd[1]}; }
    QScrollArea* ScrollAreaOf(QWidget* control) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QWidget* buildCards();
    void buildGuidePane();
    void FillCombos();

    void ChangeData(const QString& szFieldName);
    // Every box and cell that shows the field shows its value, except the box it was typed into.
    void ShowField(const QString& szFieldName, const QWidget* typedIn);
    // The stored value as the boxes and cells show it, read by its column's kind: Null and a value
    // no reader takes as Null, the latter named in the note.
    Variant shownValue(const QString& field);
    // Shows the field in its grid cell, blank where `blank` (it rests on a value shown blank); false
    // when the cell cannot hold the number (shown blank).
    bool showCells(const QString& field, const Variant& value, bool blank = false);
    void StoreBox(const QString& name, const Variant& value);
    void StoreCell(int grid, int col, int row);
    void CellButton(int grid, int col, int row);
    void ClearGridRow(int grid, int row);
    void ShowRentAverages();
    QStringList ShownWithoutFigure() const override { return m_blankAverages; }
    void ShowGuide(const QString& szFieldName);
    void onFocus(QWidget* now);

    CalcShuekiChoku* const m_rec; // the record object, held by the frame
    QHash<QString, QWidget*> m_controls;       // by name
    QMultiHash<QString, QWidget*> m_shownBy;   // field → the boxes that show it
    QHash<QWidget*, QString> m_sourceOf;       // a box showing another box's value
    QHash<QString, QString> m_captions;        // control name → the caption of its place
    SpreadGrid* Spd[2] = {};
    ClaSpread m_spd[2];
    QScrollArea* Scr0 = nullptr;
    QScrollArea* Scr1 = nullptr;
    QLabel* m_guideWords = nullptr;
    QWidget* m_guideLine = nullptr;
    QLabel* m_guideNumbers = nullptr;
    bool m_showing = false; // values going into the controls store nothing
    QStringList m_blankAverages; // the rent averages shown blank, by caption
};
