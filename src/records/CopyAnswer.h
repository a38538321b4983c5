#pragma once
// The answers to the question an import asks when a record it brings exists already in the
// target database, numbered as the import code stores them.
enum class CopyAnswer { OverWrite = 1, OverWriteAll = 2, Skip = 3, SkipAll = 4, Cancel = 5 };
