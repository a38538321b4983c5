#include "foundation/MduMain.h"

#include <QFileInfo>

namespace MduMain {

QString AddPathSep(const QString& path)
{
    QString trimmed = path;
    while (trimmed.endsWith(QLatin1Char(' ')))
        trimmed.chop(1);
    if (trimmed.endsWith(QLatin1Char('/')) || trimmed.endsWith(QLatin1Char('\\')))
        return path;
    return path + QLatin1Char('/');
}

bool IsFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool IsFile(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && !info.isDir();
}

Variant NullToStr(const Variant& value)
{
    return value.isNull() ? Variant(QString()) : value;
}

Variant NullToZero(const Variant& value)
{
    if (value.isNull() || (value.isString() && value.toString().isEmpty()))
        return Variant(std::int16_t(0));
    return value;
}

} // namespace MduMain
