/*
 * Builds the formula text of a derived field from templates that are read once and kept split into
 * pieces. Loading expands numbered templates into one entry per number, so a lookup needs just the
 * final field name. For a given row, text() takes the first template whose condition holds and
 * joins its pieces, with captions or current figures in place of the fields.
 */
#include "income_cost/ShuekiChokuGuide.h"

#include "income_cost/Formulas.h"
#include "platform/VbError.h"
#include "records/RecordBase.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QVector>

#include <cmath>

namespace ShuekiChokuGuide {

namespace {

struct Piece {
    enum Kind { Literal, Field, LineBreak } kind;
    QString text;
};

struct Template {
    QString when; // "" always; "k=0"; or fields that are 0: "F_R=0|F_NA=0"
    QVector<Piece> pieces;
};

QVector<Piece> piecesOf(const QString& text, int n)
{
    // Matches a quoted literal, a field in braces or a line break mark; anything between these,
    // such as spaces, is dropped.
    static const QRegularExpression token(QStringLiteral(R"re("([^"]*)"|\{([^}]*)\}|(⏎))re"));
    QVector<Piece> out;
    for (auto it = token.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        if (m.hasCaptured(1))
            out.append({Piece::Literal, m.captured(1)});
        else if (m.hasCaptured(2))
            out.append({Piece::Field, n ? m.captured(2).replace(QLatin1Char('n'), QString::number(n)) : m.captured(2)});
        else
            out.append({Piece::LineBreak, QStringLiteral("\r\n")});
    }
    return out;
}

QHash<QString, QVector<Template>> load()
{
    QFile file(QStringLiteral(":/income_cost/ShuekiChokuGuide.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        throw VbError(VbError::FileNotFound, QStringLiteral("no formula texts"));
    QHash<QString, QVector<Template>> out;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) { // line 0 is the header
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        const QStringList range = cells[1].split(QLatin1Char('-'));
        // An empty range runs the loop once with 0; "1-3" runs it for 1, 2 and 3.
        const int first = cells[1].isEmpty() ? 0 : range[0].toInt();
        const int last = cells[1].isEmpty() ? 0 : range[1].toInt();
        for (int n = first; n <= last; ++n) {
            const QString field = n ? QString(cells[0]).replace(QLatin1Char('n'), QString::number(n)) : cells[0];
            // Templates of one field keep their file order, which decides between them when
            // several conditions hold.
            out[field].append({cells[2], piecesOf(cells[3], n)});
        }
    }
    return out;
}

const QHash<QString, QVector<Template>>& templates()
{
    static const QHash<QString, QVector<Template>> all = load();
    return all;
}

// A figure as written; blank when it holds none or is not set.
QString figureText(const StoredCell& cell)
{
    if (cell.IsEmpty())
        return QString();
    const double n = cell.Number();
    // An infinite or NaN result becomes blank, so it never appears as text in a formula.
    return std::isfinite(n) ? Variant(n).toString() : QString();
}

bool holds(const RecordBase& row, const QString& when)
{
    if (when.isEmpty())
        return true;
    if (when == QLatin1String("k=0"))
        return Formulas::keyMoneyTerm(row.Cell(QStringLiteral("F_UNYO_RIMAWARI")).Number(),
                                      row.Cell(QStringLiteral("F_SHOKYAKUNEN")).Number())
            == 0;
    for (const QString& test : when.split(QLatin1Char('|'))) {
        // One field equal to 0 is enough. Only the name before "=" is read, and the comparison is
        // with 0 whatever follows it.
        if (row.Cell(test.section(QLatin1Char('='), 0, 0)).Number() == 0)
            return true;
    }
    return false;
}

} // namespace

QString text(const RecordBase& row, const QString& field, Placeholders placeholders)
{
    // If a piece throws, the text begun so far is dropped and the caller gets "" instead of half a
    // formula.
    try {
        for (const Template& t : templates().value(field)) {
            if (!holds(row, t.when))
                continue;
            QString out;
            for (const Piece& piece : t.pieces) {
                if (piece.kind != Piece::Field)
                    out += piece.text;
                else
                    out += placeholders == Captions ? row.ColTitle(piece.text) : figureText(row.Cell(piece.text));
            }
            return out;
        }
    } catch (const std::exception&) {
    }
    return QString();
}

} // namespace ShuekiChokuGuide
