#pragma once
// One field write of a page routine that passes over its failure: a missing field or a value that
// does not convert loses that field only, and the skip is reported as a misspelt name (a test
// fails on one it did not expect). Only field writes go through here: a failing read, or a page
// that cannot be opened or output, ends the run with the print-error box.
#include "platform/VbError.h"

#include <exception>

template <typename Write>
void Skipping(Write&& write)
{
    try {
        write();
    } catch (const std::exception& error) {
        MisspeltName::report(QStringLiteral("skipped field write: ") + QString::fromLocal8Bit(error.what()));
    }
}
