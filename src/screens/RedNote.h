#pragma once
// A note label in red, as the dialogs show their warnings and hints.
class QLabel;
class QString;
class QWidget;

QLabel* RedNote(const QString& text, QWidget* parent);
