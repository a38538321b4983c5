#pragma once
// Reading the item tables of the survey and criteria sheets (data/survey, data/kijun): the JSON
// object of a file, and the two shapes of value every table uses.
#include "platform/VbError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace ItemTableJson {

inline QString str(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString(); }

inline QStringList strings(const QJsonValue& v)
{
    QStringList list;
    for (const QJsonValue& e : v.toArray())
        list << e.toString();
    return list;
}

// The file's object; none when it cannot be opened. A file that is no JSON throws, naming the
// file as `what` (a table of the survey or of the criteria sheets).
inline std::optional<QJsonObject> Read(const QString& path, const QString& what)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        throw VbError(VbError::TypeMismatch, QStringLiteral("%1 %2 が読めません: %3").arg(what, path, error.errorString()));
    return doc.object();
}

} // namespace ItemTableJson
