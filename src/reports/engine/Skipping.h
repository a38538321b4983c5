#pragma once
// One statement of a page routine that passes over its failing statements: a missing field, an
// unopened page or a value that does not convert loses that statement only.
#include <exception>

template <typename Statement>
void Skipping(Statement&& statement)
{
    try {
        statement();
    } catch (const std::exception&) {
    }
}
