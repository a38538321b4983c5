#pragma once
// The report-print screen ("評価書印刷"): the user ticks the report pages and prints, previews or
// writes to one PDF file the whole report of the card, in page order or in binding order
// (製本順, the survey and criteria sheets grouped by neighbourhood).
#include "screens/ScreenForm.h"

#include <array>

class QCheckBox;

class FrmHyokaPrint : public ScreenForm {
    Q_OBJECT
public:
    explicit FrmHyokaPrint(QWidget* parent = nullptr);

    // Keeps the opener and the folder, sets the page boxes to their defaults and shows the screen.
    void Disp(QWidget* obFrm, const QString& szPath, qint32 mode) override;
    // A command of the menu and the toolbar; errors end in the unexpected-error box.
    void TBar_ToolClick(const QString& id);

    // The whole report of the ticked pages (mode 0 printer, 1 preview, 2 a PDF file asked for).
    void RunPrint(qint32 ePrintMode);
    void RunPrintJyunban(qint32 ePrintMode);

    void CsCmdAllOn_Click();
    void CsCmdAllOff_Click();
    void CsCmdPrintOption_Click();

    // Box i stands for report page i + 1.
    QCheckBox* Check(int index) const { return m_check[size_t(index)]; }

protected:
    bool ReloadsOpener() const override { return true; }

private:
    void run(qint32 ePrintMode, bool binding);

    std::array<QCheckBox*, 14> m_check{};
};
