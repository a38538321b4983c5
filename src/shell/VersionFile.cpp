/*
 * Reads one section's offer from an INI file into a plain value, which then compares its version
 * with the running one.
 */
#include "shell/VersionFile.h"

#include "platform/IniFile.h"

VersionFile VersionFile::read(const QString& path, const QString& section, bool bOnRequest)
{
    // The version bypasses this helper, which would turn key "1" into "12".
    const auto value = [&](const QString& key) {
        return IniFile::readString(path, section, bOnRequest ? key + QLatin1Char('2') : key);
    };
    VersionFile offer;
    offer.version = IniFile::readString(path, section, bOnRequest ? QStringLiteral("2") : QStringLiteral("1"));
    offer.message = value(QStringLiteral("Msg")).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    offer.downloadUrl = value(QStringLiteral("DownloadUrl"));
    return offer;
}

bool VersionFile::isNewerThan(const QString& running) const
{
    // Untrimmed, a leading space sorts before digits, so " 7.02" would not follow "7.01".
    const QString offered = version.trimmed();
    const QString current = running.trimmed();
    return !offered.isEmpty() && !current.isEmpty() && current < offered;
}
