#pragma once
// The words a window shows, for a test that a note names a value by them: a note's name must read
// as whole captions the window shows (a label, a frame's title, a button, a tab, a list or grid
// header, a text cell of a grid, or a part of one between its punctuation), each two joined by
// の, ：, ・ or brackets, so that 「地域」 is not found inside 「住宅地域」 nor 「円1事例」 read as three.
#include "widgets/grid/SpreadGrid.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>

namespace shown_words {

// A caption, whole (a caption over two lines read as one) and each line split at its punctuation;
// full-width letters and digits as ASCII, no spaces.
inline void add(QSet<QString>& words, const QString& caption)
{
    static const QRegularExpression punctuation(QStringLiteral("[、。：:（）()「」『』【】\\[\\]※,]+"));
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)|&"));
    const QString text = QString(caption).remove(mnemonic).normalized(QString::NormalizationForm_KC);
    words.insert(QString(text).remove(QRegularExpression(QStringLiteral("\\s"))));
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts)) {
        words.insert(QString(line).remove(QRegularExpression(QStringLiteral("\\s"))));
        for (const QString& part : line.split(punctuation, Qt::SkipEmptyParts))
            words.insert(QString(part).remove(QRegularExpression(QStringLiteral("\\s"))));
    }
    words.remove(QString());
}

// Whether the widget shows in the window, or would on a page of it brought to front: nothing on
// its way up is hidden but a page of a stack.
inline bool shows(const QWidget& widget, const QWidget& window)
{
    for (const QWidget* w = &widget; w && w != &window; w = w->parentWidget()) {
        if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)
            && !qobject_cast<const QStackedWidget*>(w->parentWidget()))
            return false;
    }
    return true;
}

} // namespace shown_words

// Every caption the window shows, in front or on a page of it not in front, but the note's own.
inline QSet<QString> shownWords(const QWidget& window, const QLabel* note = nullptr)
{
    using shown_words::shows;
    QSet<QString> words;
    shown_words::add(words, window.windowTitle());
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label != note && shows(*label, window))
            shown_words::add(words, label->text());
    for (const QGroupBox* frame : window.findChildren<QGroupBox*>())
        if (shows(*frame, window))
            shown_words::add(words, frame->title());
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (shows(*button, window))
            shown_words::add(words, button->text());
    for (const QTabBar* tabs : window.findChildren<QTabBar*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i))
                shown_words::add(words, tabs->tabText(i));
    for (const QHeaderView* header : window.findChildren<QHeaderView*>()) {
        if (!header->model() || qobject_cast<const SpreadGrid*>(header->parentWidget()) || !shows(*header, window))
            continue;
        for (int section = 0; section < header->count(); ++section)
            shown_words::add(words, header->model()->headerData(section, header->orientation()).toString());
    }
    for (const SpreadGrid* grid : window.findChildren<SpreadGrid*>()) {
        if (!shows(*grid, window))
            continue;
        for (int col = 0; col <= grid->maxCols(); ++col) {
            if (col > 0 && grid->isColHidden(col))
                continue;
            QString run; // a caption written down the column a part a row ("画地" over "条件")
            for (int row = 0; row <= grid->maxRows(); ++row) {
                const bool text = row == 0 || !isNumericKind(grid->cellStyle(col, row).kind);
                if (text)
                    shown_words::add(words, grid->text(col, row));
                run = text && row > 0 && !grid->text(col, row).isEmpty() ? run + grid->text(col, row) : QString();
                if (run.size() > grid->text(col, row).size())
                    shown_words::add(words, run);
            }
        }
    }
    return words;
}

// What of the name does not read as shown words and joins, with a join between any two words
// ("月額支払賃料円" does not read as 月額支払賃料 and 円): "" when all of it does; else the name
// from where the longest reading stops.
inline QString unshownPart(const QString& name, const QSet<QString>& words)
{
    static const QStringList joins{QStringLiteral("の"), QStringLiteral("："), QStringLiteral(":"), QStringLiteral("・"),
                                   QStringLiteral("（"), QStringLiteral("）"), QStringLiteral("("), QStringLiteral(")")};
    const QString text = QString(name).normalized(QString::NormalizationForm_KC).remove(QRegularExpression(QStringLiteral("\\s")));
    // where a reading ends after a word, and after a join (the start counts as one)
    QList<bool> afterWord(text.size() + 1, false), afterJoin(text.size() + 1, false);
    afterJoin[0] = true;
    qsizetype furthest = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (!afterWord[at] && !afterJoin[at])
            continue;
        const auto step = [&](const QString& piece, QList<bool>& reached) {
            if (!piece.isEmpty() && QStringView(text).mid(at).startsWith(piece)) {
                reached[at + piece.size()] = true;
                furthest = qMax(furthest, at + piece.size());
            }
        };
        if (afterJoin[at]) {
            for (const QString& word : words)
                step(word, afterWord);
        }
        for (const QString& join : joins)
            step(QString(join).normalized(QString::NormalizationForm_KC), afterJoin);
    }
    if (afterWord[text.size()] || afterJoin[text.size()])
        return QString();
    return text.mid(furthest);
}

// The setting a note line of the stored-code reader names: 「<setting>が読めません（…）。…」.
inline QString settingNamed(const QString& noteLine)
{
    return noteLine.section(QStringLiteral("が読めません"), 0, 0);
}
