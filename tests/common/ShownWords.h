#pragma once
// The words a window shows, for a test that a note names a value by them: a note's name must read
// as whole captions the window shows (a label, a frame's title, a button, a tab, a list or grid
// header, a text cell of a grid, or a part of one between its punctuation) joined by の, ：, ・ and
// brackets, so that 「地域」 is not found inside 「住宅地域」.
#include "widgets/grid/SpreadGrid.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTreeWidget>

namespace shown_words {

// A caption, whole and split at its punctuation; full-width letters and digits as ASCII, no spaces.
inline void add(QSet<QString>& words, const QString& caption)
{
    static const QRegularExpression punctuation(QStringLiteral("[、。：:（）()「」『』【】\\[\\]※,]+"));
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)|&"));
    const QString text = QString(caption).remove(mnemonic).normalized(QString::NormalizationForm_KC);
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts)) {
        words.insert(QString(line).remove(QRegularExpression(QStringLiteral("\\s"))));
        for (const QString& part : line.split(punctuation, Qt::SkipEmptyParts))
            words.insert(QString(part).remove(QRegularExpression(QStringLiteral("\\s"))));
    }
    words.remove(QString());
}

} // namespace shown_words

// Every caption the window holds, shown or on a page of it not in front, but the note's own.
inline QSet<QString> shownWords(const QWidget& window, const QLabel* note = nullptr)
{
    QSet<QString> words;
    shown_words::add(words, window.windowTitle());
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label != note)
            shown_words::add(words, label->text());
    for (const QGroupBox* frame : window.findChildren<QGroupBox*>())
        shown_words::add(words, frame->title());
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        shown_words::add(words, button->text());
    for (const QTabBar* tabs : window.findChildren<QTabBar*>())
        for (int i = 0; i < tabs->count(); ++i)
            shown_words::add(words, tabs->tabText(i));
    for (const QHeaderView* header : window.findChildren<QHeaderView*>()) {
        if (!header->model() || qobject_cast<const SpreadGrid*>(header->parentWidget()))
            continue;
        for (int section = 0; section < header->count(); ++section)
            shown_words::add(words, header->model()->headerData(section, header->orientation()).toString());
    }
    for (const SpreadGrid* grid : window.findChildren<SpreadGrid*>())
        for (int row = 0; row <= grid->maxRows(); ++row)
            for (int col = 0; col <= grid->maxCols(); ++col)
                if (row == 0 || !isNumericKind(grid->cellStyle(col, row).kind))
                    shown_words::add(words, grid->text(col, row));
    return words;
}

// What of the name does not read as shown words and joins: "" when all of it does; else the name
// from where the longest reading stops.
inline QString unshownPart(const QString& name, const QSet<QString>& words)
{
    static const QStringList joins{QStringLiteral("の"), QStringLiteral("："), QStringLiteral(":"), QStringLiteral("・"),
                                   QStringLiteral("（"), QStringLiteral("）"), QStringLiteral("("), QStringLiteral(")")};
    const QString text = QString(name).normalized(QString::NormalizationForm_KC).remove(QRegularExpression(QStringLiteral("\\s")));
    QList<bool> reached(text.size() + 1, false);
    reached[0] = true;
    qsizetype furthest = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (!reached[at])
            continue;
        const auto step = [&](const QString& piece) {
            if (!piece.isEmpty() && QStringView(text).mid(at).startsWith(piece)) {
                reached[at + piece.size()] = true;
                furthest = qMax(furthest, at + piece.size());
            }
        };
        for (const QString& word : words)
            step(word);
        for (const QString& join : joins)
            step(QString(join).normalized(QString::NormalizationForm_KC));
    }
    if (reached[text.size()])
        return QString();
    return text.mid(furthest);
}

// The setting a note line of the stored-code reader names: 「<setting>が読めません（…）。…」.
inline QString settingNamed(const QString& noteLine)
{
    return noteLine.section(QStringLiteral("が読めません"), 0, 0);
}
