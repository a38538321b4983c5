/*
 * Turns filter texts into compiled, case-insensitive wildcard expressions and tests names against
 * them. listIn splits a whole filter string and builds one object per entry; the constructor then
 * splits that entry's patterns. An empty pattern list stands for no restriction, which matches
 * checks first.
 */
#include "widgets/FileNameFilter.h"

#include <algorithm>

FileNameFilter::FileNameFilter(const QString& patterns) : FileNameFilter(patterns, patterns) {}

// "*" or "*.*" among the patterns lets every file through.
FileNameFilter::FileNameFilter(const QString& text, const QString& patterns) : m_text(text)
{
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    static const QRegularExpression extension(QStringLiteral(R"(^\*\.([^*?\[\]]+)$)"));
    for (const QString& pattern : patterns.split(separators, Qt::SkipEmptyParts)) {
        // Patterns gathered so far are dropped, but a suffix already found stays: "*.csv;*.*"
        // matches every name and still gives "csv".
        if (pattern == u"*" || pattern == u"*.*") {
            m_patterns.clear();
            return;
        }
        m_patterns << QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                         QRegularExpression::CaseInsensitiveOption);
        if (m_suffix.isEmpty())
            m_suffix = extension.match(pattern).captured(1);
    }
}

QList<FileNameFilter> FileNameFilter::listIn(const QString& filters)
{
    QList<FileNameFilter> listed;
    if (filters.contains(u'|') && !filters.contains(u";;")) {
        const QStringList fields = filters.split(u'|');
        // Fields go in pairs of text and patterns; a last field without a partner is dropped.
        for (qsizetype i = 0; i + 1 < fields.size(); i += 2)
            listed.append({fields[i], fields[i + 1]});
        return listed;
    }
    // The greedy first group leaves the last parentheses to the second: "A (b) (*.txt)" yields
    // "*.txt".
    static const QRegularExpression described(QStringLiteral(R"(^(.*)\(([^()]*)\)\s*$)"));
    for (const QString& part : filters.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = described.match(part);
        listed.append({part, match.hasMatch() ? match.captured(2) : part});
    }
    return listed;
}

bool FileNameFilter::isPattern(const QString& text)
{
    return text.contains(u'*') || text.contains(u'?');
}

bool FileNameFilter::matches(const QString& name) const
{
    return m_patterns.isEmpty() || std::any_of(m_patterns.cbegin(), m_patterns.cend(), [&](const QRegularExpression& pattern) {
               return pattern.match(name).hasMatch();
           });
}
