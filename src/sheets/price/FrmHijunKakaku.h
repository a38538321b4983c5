#pragma once
// The comparison-price screen (比準価格算出): every filled case slot of a neighbourhood's similar
// regions and of the neighbourhood itself with the factors of its computed price, read-only, and
// the neighbourhood's comparison price with the reason for it.
#include "screens/ClaSpread.h"
#include "sheets/frame/SheetScreen.h"

class NumberInput;
class NoteArea;
class SpreadGrid;

class FrmHijunKakaku : public SheetScreen {
    Q_OBJECT
public:
    FrmHijunKakaku();

    // A column of a neighbourhood (`similar` false) or of a similar region by the sheet's caption:
    // a slot's by the slot's name and its grid column ("取引事例－１の算定価格"); "" for one the
    // sheet does not show.
    static QString CaptionOf(const QString& column, bool similar);

    void Disp(QWidget* obFrm, const QString& szPath, qint32 mode = 0) override;

protected:
    void InitSheet() override;
    void LoadRegion(qint32 code) override;
    bool WriteRegion(qint32 code) override;
    bool CanPrint() const override { return true; }
    void PrintPages(ClsRpt_CoRpt& rpt, qint32 ePrintMode) override;
    void ReleaseSheet() override;

private:
    void SetupCaseGrid();

    SpreadGrid* Spd;
    ClaSpread m_spd;
    NoteArea* LblHijunGap; // the factors without a difference behind the marked cells
    NumberInput* m_kakaku;
    TextInput* m_riyu;
    dao::DatabasePtr m_hikaku; // Hikaku.MDB of the card
};
