#pragma once
// Shows a price list of published or base land prices in a grid: a tick column, then one
// column per field of the list record.
#include "records/ClsTesvarKouki.h"

#include <QString>
#include <functional>
#include <memory>

class ClaSpread;

// How much of a list the grid holds: the list's size and its rows. The defaults keep the grid
// within about 400 MB; the largest published lists have some 26,000 rows in about 20 MB.
struct ListBudget {
    qint64 bytes = 32 << 20;
    qint32 rows = 30000;
};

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
    // other kind is refused with a warning and an empty grid, as is a list past the budget (the
    // warning names it). False when the list cannot be opened (the grid untouched) or read (the
    // rows read so far stay).
    // `going`, when given, is told the rows listed now and then; false stops the listing, the
    // grid left empty (the result then True).
    bool File2SpreadEx(const QString& szPath, qint32 eHikakuKbn, const ListBudget& budget = {},
                       const std::function<bool(qint32 rows)>& going = {});
    // The price date of the last list opened.
    QString KakakuJiten() const { return m_kakakuJiten; }

private:
    ClaSpread& sheet() const;

    ClaSpread* m_sheet = nullptr;
    std::unique_ptr<ClsTesvarKouki> m_reader;
    QString m_kakakuJiten;
};
