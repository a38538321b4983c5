#pragma once
// Deleting rows together with the rows they own.
#include "records/RecordBase.h"

#include <functional>

// Deletes the rows of the object's table whose `column` equals the object's value in it. Each
// row is first loaded into the object and deleteChildren gets its F_CODE to remove what the row
// owns. One transaction: an error is raised and leaves every row in place. The object ends
// holding the last row read.
void deleteWithChildren(dao::Database& db, RecordBase& obj, const QString& column,
                        const std::function<void(const Variant& code)>& deleteChildren);
