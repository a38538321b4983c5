#pragma once
// The survey-date screen ("調査日等登録"): per survey page of the individual-factor sheets its
// survey date, person and extension, stored for the card and printed on the sheets. Every way
// out saves the whole grid; printing saves first. A date that does not exist is refused, as typed
// and again before any save.
#include "platform/database/Dao.h"
#include "screens/ScreenForm.h"

#include <memory>

class ClaSpread;
class QLabel;
class SpreadGrid;

class FrmKobetsuSettei : public ScreenForm {
    Q_OBJECT
public:
    enum Col { ColCode = 1, ColMark, ColPage, ColEra, ColYY, ColMM, ColDD, ColTantou, ColNaisen, ColInfo, ColCount = ColInfo };

    explicit FrmKobetsuSettei(QWidget* parent = nullptr);
    ~FrmKobetsuSettei() override;

    // Opens the card database (a refusal brings the opener back), fills the grid and shows it.
    void Disp(QWidget* obFrm, const QString& szPath, qint32 mode) override;
    // A command of the menu and the toolbar; errors end in the unexpected-error box.
    void TBar_ToolClick(const QString& id);

    // The marks of column 2: all on, all off, each inverted.
    void CmdAllOn_Click();
    void CmdAllOff_Click();
    void CmdInvert_Click();
    // The bulk input into the marked rows.
    void CmdBulk_Click();
    // Replaces the stored rows by the grid's rows; refused (false, with the message, the row's
    // day cell active) while a row holds a date that does not exist.
    bool SaveData();
    // Saves, then prints the individual-factor sheets of the card (mode 0 printer, 1 preview).
    void PrintSheets(qint32 ePrintMode);

    SpreadGrid* Spd = nullptr;

protected:
    bool SaveOnClose() override;
    void ReleaseOnClose() override;
    bool ReloadsOpener() const override { return true; }

private:
    void layoutGrid();
    void fillGrid();
    bool marked(int row) const;
    QString dateError(int row) const;
    void onCellChanged(int col, int row);
    bool checkDates();

    std::unique_ptr<ClaSpread> m_spd;
    dao::DatabasePtr m_db;
};
