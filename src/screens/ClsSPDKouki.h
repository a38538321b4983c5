#pragma once
// Shows a price list of published or base land prices in a grid: a tick column, then one
// column per field of the list record.
#include "records/ClsTesvarKouki.h"

#include <QString>
#include <memory>

class ClaSpread;

class ClsSPDKouki {
public:
    ClsSPDKouki();
    ~ClsSPDKouki();
    ClsSPDKouki(const ClsSPDKouki&) = delete;
    ClsSPDKouki& operator=(const ClsSPDKouki&) = delete;

    // Keeps the grid wrapper that the other members fill; it must outlive this object's use.
    void StartObject(ClaSpread& obSh);
    // Lays the grid out for a price list; False on any error.
    bool InitSpread();
    // Fills the grid from the list at szPath, up to the end of the file or the first record whose
    // prefecture code is 0. eHikakuKbn 1 takes published and 2 base land prices: a list of the
    // other kind is refused with a warning and an empty grid. False when the list cannot be
    // opened (the grid untouched) or read (the rows read so far stay).
    bool File2SpreadEx(const QString& szPath, qint32 eHikakuKbn);
    // The price date of the last list opened.
    QString KakakuJiten() const { return m_kakakuJiten; }

private:
    ClaSpread& sheet() const;

    ClaSpread* m_sheet = nullptr;
    std::unique_ptr<ClsTesvarKouki> m_reader;
    QString m_kakakuJiten;
};
