/*
 * Reads and saves text settings through a QSettings opened per call, with both directions building
 * the key alike.
 */
#include "shell/MduStartUpAppSetting.h"

#include "platform/AppPaths.h"

#include <QSettings>

namespace MduStartUp {

namespace {
QString keyOf(const QString& section, const QString& key)
{
    // QSettings takes the slash as a group separator: "A" and "B" give key B in group A.
    return section + QLatin1Char('/') + key;
}
}

QString GetAppSetting(const QString& section, const QString& key, const QString& defaultValue)
{
    const QSettings store(QStringLiteral("Tesvar"), AppPaths::programName());
    return store.value(keyOf(section, key), defaultValue).toString();
}

void SaveAppSetting(const QString& section, const QString& key, const QString& value)
{
    QSettings store(QStringLiteral("Tesvar"), AppPaths::programName());
    // A failed write goes unreported; the store's destructor flushes what is pending.
    store.setValue(keyOf(section, key), value);
}

} // namespace MduStartUp
