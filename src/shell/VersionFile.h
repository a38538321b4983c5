#pragma once
// What the maker's version file (Valmora_V7Ver.Ini) offers one edition: at start-up the keys
// "1", "Msg", "DownloadUrl", on request "2", "Msg2", "DownloadUrl2".
#include <QString>

struct VersionFile {
    QString version;
    QString message; // "\n" in the file (backslash, n) is a line break
    QString downloadUrl;

    // The offer in the file's section; empty texts when the file, section or a key is missing.
    static VersionFile read(const QString& path, const QString& section, bool bOnRequest);

    // Whether the offered version follows the running one. Both are compared as texts, character
    // by character (7.01.100 does not follow 7.01.99); an empty version is never newer.
    bool isNewerThan(const QString& running) const;
};
