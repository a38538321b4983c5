#pragma once
// A window as the user sees it: every caption of its visible labels (a wrapped one as tall as
// its lines), buttons, frames, tabs, list and grid headers, grid buttons and the row titles of
// frozen grid columns fits the room its widget gives it, and no two visible buttons with
// different captions share a mnemonic.
// The picture goes to $VALMORA_SHOTS/<name>.png when that is set, for a look.
#include "widgets/grid/SpreadGrid.h"
#include "widgets/grid/SpreadHeader.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextLayout>
#include <QtMath>
#include <gtest/gtest.h>

namespace caption_check {

// The caption as drawn: mnemonic marks dropped, "&&" kept as one "&".
inline QString shown(QString caption)
{
    caption.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    return caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

inline int widestLine(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

inline QString cut(const QString& what, const QString& text, int needs, int has)
{
    return QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(what, text).arg(needs).arg(has);
}

inline QString cut(const QString& what, const QString& text, QSize needs, QSize has)
{
    return QStringLiteral("%1 \"%2\" needs %3 x %4 px, has %5 x %6")
        .arg(what, text)
        .arg(needs.width())
        .arg(needs.height())
        .arg(has.width())
        .arg(has.height());
}

// A one-line caption widget at least as large as its text asks.
inline bool fits(const QWidget& widget)
{
    const QSize needs = widget.sizeHint();
    return widget.width() >= needs.width() && widget.height() >= needs.height();
}

// The height of the text as a grid header draws it: wrapped between words, and inside a word
// where it is wider than the section.
inline int wrappedHeight(const QFont& font, QString text, int width)
{
    QTextLayout layout(text.replace(QLatin1Char('\n'), QChar::LineSeparator), font);
    QTextOption wrap(Qt::AlignCenter);
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrap);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return qCeil(height);
}

inline void checkHeader(const QHeaderView& header, QStringList& cuts)
{
    if (header.orientation() != Qt::Horizontal || !header.model())
        return;
    const QFontMetrics metrics = header.fontMetrics();
    const bool grid = qobject_cast<const SpreadHeader*>(&header);
    const int margins = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    for (int section = 0; section < header.count(); ++section) {
        const int width = header.sectionSize(section);
        if (header.isSectionHidden(section) || width == 0)
            continue;
        const QString text = header.model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
        if (text.trimmed().isEmpty())
            continue;
        if (grid) { // wrapped over the lines of the header's height, 2 px inside its edges
            const int needs = wrappedHeight(header.font(), text, width - 4) + 2;
            if (needs > header.height())
                cuts << cut(QStringLiteral("column"), text, needs, header.height()) + QStringLiteral(" high at %1 px wide").arg(width);
        } else if (const int needs = widestLine(metrics, text) + margins; needs > width) {
            cuts << cut(QStringLiteral("column"), text, needs, width);
        }
    }
}

inline void checkGridButtons(const SpreadGrid& grid, QStringList& cuts)
{
    for (int c = 1; c <= grid.maxCols(); ++c) {
        if (grid.isColHidden(c))
            continue;
        for (int r = 1; r <= grid.maxRows(); ++r) {
            if (grid.cellStyle(c, r).kind != SpreadCellKind::Button || grid.isRowHidden(r))
                continue;
            const double needs = grid.textWidth(SpreadBlock(c, r)), has = grid.colWidth(c);
            if (needs > has + 0.01)
                cuts << cut(QStringLiteral("grid button"), grid.text(c, r), qRound(needs * 100), qRound(has * 100))
                            + QStringLiteral(" (1/100 characters)");
        }
    }
}

// The row titles of a grid's frozen columns show whole.
inline void checkGridRowTitles(const SpreadGrid& grid, QStringList& cuts)
{
    for (int c = 1; c <= qMin(grid.frozenCols(), grid.maxCols()); ++c) {
        if (grid.isColHidden(c))
            continue;
        for (int r = 1; r <= grid.maxRows(); ++r) {
            if (grid.isRowHidden(r) || grid.text(c, r).isEmpty())
                continue;
            const SpreadCellStyle& style = grid.cellStyle(c, r);
            if (style.wordWrap || style.multiLine) { // wrapped over the lines of the cell's height
                const QRect cell = grid.cellRect(c, r);
                const int needs = cell.isEmpty() ? 0 : wrappedHeight(grid.font(), grid.text(c, r), cell.width() - 4);
                if (needs > cell.height())
                    cuts << cut(QStringLiteral("row title"), grid.text(c, r), needs, cell.height())
                                + QStringLiteral(" high at %1 px wide").arg(cell.width());
                continue;
            }
            const double needs = grid.textWidth(SpreadBlock(c, r)), has = grid.colWidth(c);
            if (needs > has + 0.01)
                cuts << cut(QStringLiteral("row title"), grid.text(c, r), qRound(needs * 100), qRound(has * 100))
                            + QStringLiteral(" (1/100 characters)");
        }
    }
}

// What is cut off among the window's visible captions, one line each.
inline QStringList cutCaptions(const QWidget& window)
{
    QStringList cuts;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        if (auto* label = qobject_cast<const QLabel*>(w); label && !label->wordWrap() && !label->text().isEmpty()
                                                         && label->textFormat() != Qt::RichText) {
            if (!fits(*label))
                cuts << cut(QStringLiteral("label"), label->text(), label->sizeHint(), label->size());
        }
        if (auto* label = qobject_cast<const QLabel*>(w); label && label->wordWrap() && !label->text().isEmpty()) {
            // as tall as its lines at its width (in a scroll area when it scrolls)
            if (const int needs = label->heightForWidth(label->width()); label->height() < needs)
                cuts << cut(QStringLiteral("label"), label->text(), QSize(label->width(), needs), label->size());
        }
        if (auto* button = qobject_cast<const QAbstractButton*>(w); button && !button->text().isEmpty()) {
            if (!fits(*button))
                cuts << cut(QStringLiteral("button"), button->text(), button->sizeHint(), button->size());
        }
        if (auto* frame = qobject_cast<const QGroupBox*>(w); frame && !frame->title().isEmpty()) {
            QStyleOptionGroupBox option;
            option.initFrom(frame);
            option.text = frame->title();
            option.textAlignment = frame->alignment();
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            if (frame->isCheckable())
                option.subControls |= QStyle::SC_GroupBoxCheckBox;
            const QRect label = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
            if (!frame->rect().contains(label))
                cuts << cut(QStringLiteral("frame"), frame->title(), label.right() + 1, frame->width());
        }
        if (auto* tabs = qobject_cast<const QTabBar*>(w)) {
            const int padding = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabVisible(i))
                    continue;
                const QRect tab = tabs->tabRect(i);
                const int needs = tabs->fontMetrics().horizontalAdvance(shown(tabs->tabText(i))) + padding;
                if (tab.width() < needs || !tabs->rect().contains(tab))
                    cuts << cut(QStringLiteral("tab"), tabs->tabText(i), needs, tab.width());
            }
        }
        if (auto* header = qobject_cast<const QHeaderView*>(w))
            checkHeader(*header, cuts);
        if (auto* grid = qobject_cast<const SpreadGrid*>(w)) {
            checkGridButtons(*grid, cuts);
            checkGridRowTitles(*grid, cuts);
        }
    }
    return cuts;
}

// The names in 『』 of the window's visible guide labels that no visible button of the window
// bears ("削除開始" names the button "削除開始(&G)").
inline QStringList unknownButtonNames(const QWidget& window)
{
    QStringList buttons;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->isVisible())
            buttons << shown(button->text()).section(QLatin1Char('('), 0, 0);
    }
    static const QRegularExpression named(QStringLiteral("『([^』]+)』"));
    QStringList unknown;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisible())
            continue;
        for (const QRegularExpressionMatch& m : named.globalMatch(label->text())) {
            if (!buttons.contains(m.captured(1)))
                unknown << m.captured(1);
        }
    }
    return unknown;
}

} // namespace caption_check

// A screen as it fills the main window: on a 1280 x 800 display, or the size given.
inline void showAsScreen(QWidget& screen, QSize size = {1280, 800})
{
    QApplication::processEvents(); // a maximising still on its way lands first
    screen.showNormal();
    screen.resize(size);
}

inline void checkCaptions(QWidget& window, const QString& name)
{
    window.show();
    QApplication::processEvents();
    const QImage picture = window.grab().toImage();
    if (const QString shots = qEnvironmentVariable("VALMORA_SHOTS"); !shots.isEmpty()) {
        QDir().mkpath(shots);
        picture.save(shots + "/" + name + ".png");
    }
    for (const QString& cut : caption_check::cutCaptions(window))
        ADD_FAILURE() << name.toStdString() << ": " << cut.toStdString();
    QMap<QKeySequence, QString> mnemonics;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || button->text().isEmpty())
            continue;
        const QKeySequence key = QKeySequence::mnemonic(button->text());
        if (key.isEmpty())
            continue;
        // one caption repeated on several rows (a browse button per folder) takes turns on its key
        EXPECT_TRUE(!mnemonics.contains(key) || mnemonics.value(key) == button->text())
            << name.toStdString() << ": " << button->text().toStdString() << " and " << mnemonics.value(key).toStdString();
        mnemonics.insert(key, button->text());
    }
}
