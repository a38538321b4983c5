#pragma once
// The similar-region outline (類似地域概要説明書): the land-use character and the remarks of each
// similar region of the card. The print options set whether the outline prints a page per
// neighbourhood.
#include "sheets/frame/SheetScreen.h"

class FrmRuijiGaiyo : public SheetScreen {
    Q_OBJECT
public:
    FrmRuijiGaiyo();

protected:
    QList<RegionListEntry> ReadRegions(dao::Database& db) override;
    void LoadRegion(qint32 code) override;
    bool WriteRegion(qint32 code) override;
    bool CanPrint() const override { return true; }
    void PrintPages(ClsRpt_CoRpt& rpt, qint32 ePrintMode) override;
    bool HandleCommand(const QString& id) override;

private:
    TextInput* m_tokucho;
    TextInput* m_tekiyo;
};
