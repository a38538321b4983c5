#pragma once
// The text input box: one line or several, with an optional limit in CP932 bytes. The limit
// holds for whatever enters the box (typing, input-method commits, pasting, dropping, the
// program's own sets) and never splits a character: what does not fit of the text just put in
// is dropped whole characters at a time, and a cut the user caused beeps and shows the limit.
// The composition of an input method is not text yet and is not counted until it is committed.
#include "widgets/TextLimit.h"

#include <QString>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

class TextInput : public QWidget {
    Q_OBJECT
public:
    enum class Lines { Single, Multi };

    explicit TextInput(QWidget* parent = nullptr, Lines lines = Lines::Single);

    bool isMultiLine() const { return m_multi != nullptr; }

    // Several lines come back joined by CR LF; CR LF and LF both break lines on a set.
    QString text() const;
    void setText(const QString& text);

    // The most CP932 bytes the text may hold, a line break counting as two; 0 for no limit.
    // A lower limit cuts the present text.
    int maxBytes() const { return m_limit.maxBytes; }
    void setMaxBytes(int bytes);

    bool isReadOnly() const;
    void setReadOnly(bool readOnly);
    void selectAll();

    // The editing widget inside (a QLineEdit or a QPlainTextEdit).
    QWidget* editor() const;

signals:
    // After every change of the text, by the user or the program.
    void textChanged();
    // The Enter key was pressed in the box; its own effect (the dialog's default button, or a
    // line break in a box of several lines) follows.
    void enterPressed();
    // What the user put in did not fit and was cut to the limit (the box has shown the limit).
    void limitReached();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitMultiLine();
    void showLimit();

    QLineEdit* m_single = nullptr;
    QPlainTextEdit* m_multi = nullptr;
    TextLimit m_limit;
    TextLimitValidator* m_validator = nullptr; // a one-line box's
    QString m_announced; // the text of several lines as last announced
};
