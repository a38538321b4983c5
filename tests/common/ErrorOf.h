#pragma once
#include "platform/VbError.h"

// The error number that f raises; 0 when it returns.
template <typename F>
int errorOf(F&& f)
{
    try {
        f();
    } catch (const VbError& e) {
        return e.number();
    }
    return 0;
}
