#pragma once
// The lines of a table the program carries: tab-separated fields, blank lines and "#" comments
// left out. Each line keeps its number in the file, for the error of a bad line.
#include <QByteArray>
#include <QList>
#include <QStringList>

struct TsvLine {
    int number;
    QStringList fields;
};

inline QList<TsvLine> TsvLines(const QByteArray& tsv)
{
    QList<TsvLine> lines;
    const QStringList texts = QString::fromUtf8(tsv).split(QLatin1Char('\n'));
    for (int i = 0; i < texts.size(); ++i) {
        if (!texts[i].isEmpty() && !texts[i].startsWith(QLatin1Char('#')))
            lines.append({i + 1, texts[i].split(QLatin1Char('\t'))});
    }
    return lines;
}
