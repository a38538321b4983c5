#pragma once
#include <QList>
#include <QString>

// The averages of the rental cases of the direct income-approach sheet, shown beside the cases
// and stored nowhere: a case counts when it has a case number.
struct RentCase {
    QString number;    // 事例番号
    double jisshitsu = 0; // 試算実質賃料
    double shiharai = 0;  // 試算支払賃料
};

struct RentAverages {
    double jisshitsu = 0;
    double shiharai = 0;

    // Each average of the counted cases to whole yen, half up; 0 with no counted case; none (NaN)
    // when a counted case's rent has no figure.
    static RentAverages of(const QList<RentCase>& cases);
};
