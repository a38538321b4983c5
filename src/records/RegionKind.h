#pragma once
// A region kind as a row holds it (F_CHIIKI_KBN, a key): the kind read, -1 where the stored
// value holds none, and the words a note uses for it.
#include "records/StoredCell.h"

struct RegionKind {
    RegionKind(qint32 kind); // a kind the program chose
    explicit RegionKind(const StoredCell& stored);

    qint32 code;
    QString named; // the value as a note names it: the kind read, else as stored, else why it is none
    // Why the kind has no name, as 「<stored>：<why>」; "" for a kind of the list and for 0 (none chosen).
    QString unknown;

    // What every screen, note and page calls the column: 「地域名」, as the registration screens show it.
    static QString Caption();
};
