#pragma once
// The version of the running program, as databases record it in their version row.
#include <QtGlobal>

struct ProgramVersion {
    qint32 Major = 0;
    qint32 Minor = 0;
    qint32 Revision = 0;

    static ProgramVersion running();
};
