#pragma once
// A window as the user sees it: every caption of its visible labels, buttons, frames and list
// headers fits its widget, and no two visible buttons share a mnemonic. The picture goes to
// $VALMORA_SHOTS/<name>.png when that is set, for a look.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QTreeWidget>
#include <gtest/gtest.h>

inline void checkCaptions(QWidget& window, const QString& name)
{
    window.show();
    QApplication::processEvents();
    const QImage picture = window.grab().toImage();
    if (const QString shots = qEnvironmentVariable("VALMORA_SHOTS"); !shots.isEmpty()) {
        QDir().mkpath(shots);
        picture.save(shots + "/" + name + ".png");
    }
    QMap<QKeySequence, QString> mnemonics;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap() && !label->text().isEmpty()
                                                   && label->textFormat() != Qt::RichText) {
            EXPECT_GE(label->width(), label->sizeHint().width()) << name.toStdString() << ": " << label->text().toStdString();
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty()) {
            EXPECT_GE(button->width(), button->sizeHint().width()) << name.toStdString() << ": " << button->text().toStdString();
            const QKeySequence key = QKeySequence::mnemonic(button->text());
            if (!key.isEmpty()) {
                EXPECT_FALSE(mnemonics.contains(key)) << name.toStdString() << ": " << button->text().toStdString()
                                                      << " and " << mnemonics.value(key).toStdString();
                mnemonics.insert(key, button->text());
            }
        }
        if (auto* frame = qobject_cast<QGroupBox*>(w)) {
            EXPECT_GE(frame->width(), frame->fontMetrics().horizontalAdvance(frame->title())) << name.toStdString();
        }
        if (auto* tree = qobject_cast<QTreeWidget*>(w); tree && !tree->isHeaderHidden()) {
            const QHeaderView* header = tree->header();
            for (int c = 0; c + 1 < tree->columnCount(); ++c) {
                if (header->isSectionHidden(c))
                    continue;
                const QString text = tree->headerItem()->text(c);
                EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(text))
                    << name.toStdString() << ": column " << text.toStdString();
            }
        }
    }
}
