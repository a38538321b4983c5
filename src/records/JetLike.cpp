#include "records/JetLike.h"

namespace {

QChar upperAscii(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - 'a' + 'A') : c;
}


// The GLOB class of the body of a Jet list (between its brackets).
QString charClass(QString body)
{
    QString prefix = QStringLiteral("[");
    if (body.size() > 1 && body.front() == QLatin1Char('!')) {
        prefix += QLatin1Char('^');
        body.remove(0, 1);
    }
    // A leading "^" would negate in GLOB, a leading "]" cannot occur; "^" goes to the end.
    if (body.front() == QLatin1Char('^') && body.size() > 1)
        body = body.mid(1) + QLatin1Char('^');
    QString out = prefix;
    for (QChar c : body)
        out += upperAscii(c);
    return out + QLatin1Char(']');
}

} // namespace

QString JetLikeToGlob(const QString& pattern)
{
    QString glob;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('*') || c == QLatin1Char('?')) {
            glob += c;
        } else if (c == QLatin1Char('#')) {
            glob += QStringLiteral("[0-9]");
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) {
                glob += QStringLiteral("[[]");
                continue;
            }
            const QString body = pattern.mid(i + 1, close - i - 1);
            // "[]" matches the empty text in Jet: nothing to add.
            if (!body.isEmpty())
                glob += body == QStringLiteral("^") ? QStringLiteral("^") : charClass(body);
            i = close;
        } else {
            glob += upperAscii(c);
        }
    }
    return glob;
}
