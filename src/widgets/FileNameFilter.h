#pragma once
// A file dialog's filter: the text it is chosen by, the name patterns it lets through and the
// extension a saved name without one is given.
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

class FileNameFilter {
public:
    // Lets every file through.
    FileNameFilter() = default;
    // The patterns as typed, "*.csv", "土地*.xlsx *.xls" or "*.csv;*.txt", shown as typed.
    explicit FileNameFilter(const QString& patterns);

    // "テキスト (*.txt);;すべて (*.*)", or the older "テキスト (*.txt)|*.txt|すべて|*.*": each filter.
    static QList<FileNameFilter> listIn(const QString& filters);
    // Whether a typed text is patterns rather than a name: it holds "*" or "?".
    static bool isPattern(const QString& text);

    const QString& text() const { return m_text; }
    // The first pattern's extension ("pdf" of "*.pdf"); empty when it names none.
    const QString& suffix() const { return m_suffix; }
    // Whether a name (as shown) is let through; letters match in either case.
    bool matches(const QString& name) const;

private:
    FileNameFilter(const QString& text, const QString& patterns);

    QString m_text;
    QList<QRegularExpression> m_patterns; // none: every file
    QString m_suffix;
};
