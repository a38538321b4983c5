#pragma once
// For tests of the program's outcome of a misspelt name: while it lives, the names are
// collected instead of failing the test.
#include "platform/VbError.h"

#include <QStringList>

class ReportedNames {
public:
    ReportedNames() : m_previous(MisspeltName::setHandler([](const QString& m) { names().append(m); }))
    {
        names().clear();
    }
    ~ReportedNames() { MisspeltName::setHandler(m_previous); }
    ReportedNames(const ReportedNames&) = delete;
    ReportedNames& operator=(const ReportedNames&) = delete;

    const QStringList& list() const { return names(); }

private:
    static QStringList& names()
    {
        static QStringList collected;
        return collected;
    }
    MisspeltName::Handler m_previous;
};
