#pragma once
// The standard-land price sheet (標準地価格調書): the prices that lead to a neighbourhood's
// valuation price, each typed into its box and written to its T_JYOKYO column.
#include "sheets/frame/SheetScreen.h"

#include <QList>

class FrmHyojunKakaku : public SheetScreen {
    Q_OBJECT
public:
    FrmHyojunKakaku();

    // A neighbourhood's price column by the caption of its box; "" for one the sheet does not show.
    static QString CaptionOf(const QString& column);

protected:
    void InitSheet() override;
    void LoadRegion(qint32 code) override;
    bool WriteRegion(qint32 code) override;
    bool CanPrint() const override { return true; }
    void PrintPages(ClsRpt_CoRpt& rpt, qint32 ePrintMode) override;

private:
    // A control of the sheet and the column it edits, in Enter order.
    struct Field {
        QWidget* control;
        QString column;
    };
    void ShowRegion(const ClsTTRJyokyo& rec);

    QList<Field> m_fields;
};
