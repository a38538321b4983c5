#pragma once
// What a folder entry is, looked at by the bytes of its path; a link as what it leads to. Never
// opened, so a FIFO or a device is told without waiting on it.
#include <QString>

#include <optional>

struct ChooserEntry {
    enum class Type { Folder, File, Other };

    Type type = Type::Other;
    bool link = false;
    qint64 size = 0;
    qint64 modified = 0; // seconds since the epoch

    // The entry at `path`; none when there is none.
    static std::optional<ChooserEntry> at(const QString& path);
};
