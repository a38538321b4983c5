#pragma once
// Reading the item tables of the survey and criteria sheets (data/survey, data/kijun): the JSON
// object of a file, and the two shapes of value every table uses.
#include "platform/VbError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QList>

#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace ItemTableJson {

inline QString str(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString(); }

inline QStringList strings(const QJsonValue& v)
{
    QStringList list;
    for (const QJsonValue& e : v.toArray())
        list << e.toString();
    return list;
}

// The template of a use from a page's list of (use, template), where the use "*" stands for any
// other: the exact use wins over "*" wherever each stands; empty when neither is listed.
inline QString TemplateFor(const QList<std::pair<QString, QString>>& templates, const QString& use)
{
    QString other;
    for (const auto& [key, name] : templates) {
        if (key == use)
            return name;
        if (key == QLatin1String("*"))
            other = name;
    }
    return other;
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

// The head of a family's file: its factor ("chiiki" or else individual), region kind and region.
template <typename Family>
void ReadHead(const QJsonObject& o, Family& family)
{
    using Factor = decltype(family.factor);
    family.factor = str(o, "factor") == QLatin1String("chiiki") ? Factor::Chiiki : Factor::Kobetsu;
    family.kind = o.value(QLatin1String("kind")).toInt();
    family.region = str(o, "region");
}

// Every family of one kind of sheet, read once from the resource folder (":/survey"): a file per
// factor ("kobetsu-N.json", "chiiki-N.json") and region kind N from 1 to 8; a missing file is none.
template <typename Family, typename Factor>
class Families {
public:
    using Reader = std::unique_ptr<Family> (*)(const QString& path);

    Families(const QString& folder, Reader read)
    {
        for (Factor factor : {Factor::Kobetsu, Factor::Chiiki})
            for (int kind = 1; kind <= 8; ++kind) {
                const QString path = QStringLiteral("%1/%2-%3.json")
                                         .arg(folder, factor == Factor::Chiiki ? QLatin1String("chiiki") : QLatin1String("kobetsu"))
                                         .arg(kind);
                if (auto family = read(path))
                    m_families.emplace(std::make_pair(int(factor), kind), std::move(family));
            }
    }

    const Family* find(Factor factor, int kind) const
    {
        const auto it = m_families.find({int(factor), kind});
        return it == m_families.end() ? nullptr : it->second.get();
    }

    QList<const Family*> all() const
    {
        QList<const Family*> list;
        for (const auto& entry : m_families)
            list << entry.second.get();
        return list;
    }

private:
    std::map<std::pair<int, int>, std::unique_ptr<Family>> m_families;
};

} // namespace ItemTableJson
