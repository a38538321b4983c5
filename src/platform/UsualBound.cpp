#include "platform/UsualBound.h"

QString UsualBound::said() const
{
    return QStringLiteral("通常は %1 %2の値です。入力した値で計算します。")
        .arg(QString::number(bound), inclusive ? QStringLiteral("以下") : QStringLiteral("未満"));
}

bool UsualBound::parse(const QString& word, UsualBound& usual)
{
    if (word == QLatin1String("-")) {
        usual = {};
        return true;
    }
    const bool inclusive = word.startsWith(QLatin1String("<="));
    if (!inclusive && !word.startsWith(QLatin1Char('<')))
        return false;
    bool ok = false;
    const double bound = word.mid(inclusive ? 2 : 1).toDouble(&ok);
    if (ok)
        usual = {bound, inclusive};
    return ok;
}
