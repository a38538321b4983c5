#pragma once
// The limit of a text input: at most so many CP932 bytes (a line break counting as the two of
// CR LF) and, for grid cells, at most so many characters; 0 for no limit. What the user puts in
// and does not fit is cut on whole characters, and the cut is shown: the limit in the input's
// note (InputNote). Text boxes and grid cells share it.
#include <QString>
#include <QValidator>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QRect;
class QWidget;

struct TextLimit {
    int maxBytes = 0;
    int maxChars = 0;

    bool isSet() const { return maxBytes > 0 || maxChars > 0; }
    bool fits(const QString& text) const;

    // The longest start of the text that fits.
    QString fitStart(const QString& text) const;
    // Cuts what was just put in before the cursor until the text fits (the whole rest when that
    // is not enough) and moves the cursor to the cut; false when the text fitted.
    bool cut(QString& text, int& cursor) const;
    // The same on a multi-line editor's text, without its change signals.
    bool cut(QPlainTextEdit* editor) const;

    // "入力できるのは全角 2 文字（半角 5 文字）までです。" for a byte limit.
    QString message() const;
    // Shows the message beside the widget, or beside an area of it (a grid cell).
    void show(QWidget* widget) const;
    void show(QWidget* widget, const QRect& area) const;

    // CP932 bytes of the text as limits count them.
    static int storedBytes(const QString& text);

private:
    bool dropRange(const QString& text, qsizetype cursor, qsizetype& from, qsizetype& to) const;
};

// Holds a line edit to a limit: QLineEdit runs every change through its validator, which cuts
// what does not fit and calls onCut.
class TextLimitValidator : public QValidator {
public:
    TextLimitValidator(const TextLimit& limit, std::function<void()> onCut, QObject* parent);

    const TextLimit& limit() const { return m_limit; }
    void setLimit(const TextLimit& limit) { m_limit = limit; }
    State validate(QString& input, int& pos) const override;

    // The limit on an editable combo box's or another plain line edit's text, shown under it.
    static void hold(QLineEdit* edit, int maxBytes);

private:
    TextLimit m_limit;
    std::function<void()> m_onCut;
};
