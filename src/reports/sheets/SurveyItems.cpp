/*
 * Reads the survey item tables from the JSON resources under :/survey and answers the lookups made
 * on them. Building runs from the top down: tables() makes the one store, readFamily opens a
 * table, and readPage, readItem and readData turn its nested objects into plain values. Afterwards
 * the tables are handed out as const, so the lookups depend on their arguments and the table
 * alone. The field-name functions at the end keep no state.
 */
#include "reports/sheets/SurveyItems.h"

#include "reports/kit/ItemTableJson.h"

#include <QJsonArray>
#include <QJsonObject>

#include <map>
#include <memory>

namespace SurveyItems {

namespace {

using ItemTableJson::str;
using ItemTableJson::strings;

// A missing `variant` reads as false and a missing `divide` as 0, the defaults of DataField, so a
// table states just what differs.
DataField readData(const QJsonObject& o)
{
    DataField d;
    const QString entry = str(o, "entry");
    // A word other than "first" and "other", a misspelt one included, falls through to Any without
    // an error.
    d.entry = entry == QLatin1String("first") ? DataField::Entry::First
              : entry == QLatin1String("other") ? DataField::Entry::Other
                                                : DataField::Entry::Any;
    d.field = str(o, "field");
    d.from = str(o, "from");
    d.variant = o.value(QLatin1String("variant")).toBool();
    d.format = str(o, "format");
    d.zeroFormat = str(o, "zeroFormat");
    d.divide = o.value(QLatin1String("divide")).toDouble();
    d.prefix = str(o, "prefix");
    d.suffix = str(o, "suffix");
    d.ifEmpty = str(o, "ifEmpty");
    const QString zero = str(o, "zero");
    d.zero = zero == QLatin1String("empty")       ? DataField::Zero::Empty
             : zero == QLatin1String("formatted") ? DataField::Zero::Formatted
             : zero == QLatin1String("skip")      ? DataField::Zero::Skip
                                                  : DataField::Zero::Keep;
    // A map value that is not a JSON string turns into an empty text, so numbers must be quoted in
    // the table.
    const QJsonObject map = o.value(QLatin1String("map")).toObject();
    for (auto m = map.begin(); m != map.end(); ++m)
        d.map.insert(m.key(), m.value().toString());
    const QJsonObject when = o.value(QLatin1String("when")).toObject();
    d.when = {str(when, "from"), str(when, "value")};
    d.label = str(o, "label");
    d.unit = str(o, "unit");
    for (const QJsonValue& c : o.value(QLatin1String("choices")).toArray()) {
        const QJsonObject co = c.toObject();
        // The texts are matched to the members of Choice by position. All five are strings, so
        // reordering the struct would misplace them without a compile error.
        d.choices.append({str(co, "value"), str(co, "show"), str(co, "set"), str(co, "from"), str(co, "format")});
    }
    return d;
}

Item readItem(const QJsonObject& o)
{
    Item it;
    it.n = o.value(QLatin1String("n")).toInt();
    it.cond = str(o, "cond");
    it.item = str(o, "item");
    it.caption = str(o, "caption");
    it.ranks = str(o, "ranks");
    const QJsonObject ranksFor = o.value(QLatin1String("ranksFor")).toObject();
    for (auto r = ranksFor.begin(); r != ranksFor.end(); ++r)
        it.ranksFor.insert(r.key(), r.value().toString());
    it.skipFor = strings(o.value(QLatin1String("skipFor")));
    it.onlyFor = strings(o.value(QLatin1String("onlyFor")));
    const QString exists = str(o, "exists");
    // An absent or unknown word means Rank, so an item needs `exists` just for the other two
    // tests.
    it.exists = exists == QLatin1String("data") ? Item::Exists::Data : exists == QLatin1String("always") ? Item::Exists::Always : Item::Exists::Rank;
    const QString blank = str(o, "kakusaBlank");
    it.kakusaBlank = blank == QLatin1String("empty") ? Item::Blank::EmptyData : blank == QLatin1String("zero") ? Item::Blank::ZeroData : Item::Blank::Never;
    it.kakusa = str(o, "kakusa");
    it.noKakusa = o.value(QLatin1String("noKakusa")).toBool();
    // The presence of the key is what counts: an empty object sets `beside` and leaves the symbol
    // at -1, which writes no region names.
    if (o.contains(QLatin1String("beside"))) {
        it.beside = true;
        it.besideSymbol = o.value(QLatin1String("beside")).toObject().value(QLatin1String("symbol")).toInt(-1);
    }
    for (const QJsonValue& v : o.value(QLatin1String("variants")).toArray())
        it.variants.append({str(v.toObject(), "item"), str(v.toObject(), "label")});
    it.variantBy = str(o, "variantBy") == QLatin1String("first") ? Item::VariantBy::First : Item::VariantBy::Entry;
    for (const QJsonValue& d : o.value(QLatin1String("data")).toArray())
        it.data.append(readData(d.toObject()));
    return it;
}

Page readPage(const QJsonObject& o)
{
    Page p;
    const QJsonObject templates = o.value(QLatin1String("templates")).toObject();
    // The exact use wins over "*" wherever each stands, so the sorted order of the keys does not matter.
    for (const QString& use : templates.keys())
        p.templates.append({use, templates.value(use).toString()});
    for (const QJsonValue& t : o.value(QLatin1String("titles")).toArray()) {
        const QJsonObject to = t.toObject();
        // Positional like the choices: the order must stay that of Title's members.
        p.titles.append({str(to, "key"), strings(to.value(QLatin1String("onlyFor"))), str(to, "field"), str(to, "append"),
                         str(to, "text"), str(to, "at"), to.value(QLatin1String("item")).toInt(),
                         to.value(QLatin1String("column")).toInt(), str(to, "default")});
    }
    for (const QJsonValue& i : o.value(QLatin1String("items")).toArray())
        p.items.append(readItem(i.toObject()));
    for (const QJsonValue& t : o.value(QLatin1String("totals")).toArray()) {
        const QJsonObject to = t.toObject();
        p.totals.append({to.value(QLatin1String("m")).toInt(), str(to, "cond"), to.value(QLatin1String("after")).toInt()});
    }
    p.overall = o.value(QLatin1String("overall")).toBool();
    return p;
}

std::unique_ptr<Family> readFamily(const QString& path)
{
    const std::optional<QJsonObject> table = ItemTableJson::Read(path, QStringLiteral("調査票の項目表"));
    // A table that gives no object yields nullptr, so a half-filled Family is not handed on.
    if (!table)
        return nullptr;
    const QJsonObject& o = *table;
    auto family = std::make_unique<Family>();
    ItemTableJson::ReadHead(o, *family);
    const QJsonObject ranks = o.value(QLatin1String("ranks")).toObject();
    for (auto r = ranks.begin(); r != ranks.end(); ++r)
        family->ranks.insert(r.key(), strings(r.value()));
    for (const QJsonValue& p : o.value(QLatin1String("pages")).toArray())
        family->pages.append(readPage(p.toObject()));
    return family;
}

// Every table read once, on first use.
const ItemTableJson::Families<Family, Factor>& tables()
{
    static const ItemTableJson::Families<Family, Factor> families(QStringLiteral(":/survey"), readFamily);
    return families;
}

} // namespace

QString Page::templateFor(const QString& use) const { return ItemTableJson::TemplateFor(templates, use); }

QStringList Page::usesOf(const QString& templateName) const
{
    // Keys come back as the table has them: a template listed under "*" answers "*", not the uses
    // it stands for.
    QStringList uses;
    for (const auto& [key, name] : templates)
        if (name == templateName)
            uses << key;
    return uses;
}

QList<Total> Page::totalsAfter(qsizetype index) const
{
    // Several items may share an n. With items numbered 4, 4, 5 and a total after 4, index 0 gives
    // nothing and index 1 gives the total, so it is written once. The index must be valid.
    const int n = items[index].n;
    for (qsizetype later = index + 1; later < items.size(); ++later)
        if (items[later].n == n)
            return {};
    QList<Total> list;
    for (const Total& total : totals)
        if (total.after == n)
            list << total;
    return list;
}

bool Family::printsItem(const Item& item, const QString& use) const
{
    // Tested first, so a use named in both lists skips the item.
    if (item.skipFor.contains(use))
        return false;
    return item.onlyFor.isEmpty() || item.onlyFor.contains(use);
}

QStringList Family::rankWords(const Item& item, const QString& use) const
{
    // A use without its own entry falls back to the item's list, and a list name the family lacks
    // gives no words, hence no marks.
    return ranks.value(item.ranksFor.value(use, item.ranks));
}

const Family* Find(Factor factor, int kind) { return tables().find(factor, kind); }

QList<const Family*> All() { return tables().all(); }

int RankMark(const QStringList& words, const QString& rank)
{
    // The position is the mark number, so empty words must stay in the list: with "a", "", "b|c"
    // the rank "c" gives 3. The comparison is exact and case-sensitive.
    for (int r = 0; r < words.size(); ++r)
        if (!words[r].isEmpty() && words[r].split(QLatin1Char('|')).contains(rank))
            return r + 1;
    return 0;
}

QString DataName(const QString& field, int c) { return field + QLatin1Char('_') + QString::number(c); }
// Item 3, mark 1, column 2 gives F_CIR3_1_2.
QString MarkName(int n, int r, int c) { return QStringLiteral("F_CIR%1_%2_%3").arg(n).arg(r).arg(c); }
QString KakusaName(int n, int s) { return QStringLiteral("F_KAKUSA%1_%2").arg(n).arg(s); }
QString KakusaName(const Item& item, int s)
{
    // The item's own text replaces n when set: n 7 with `kakusa` "12" and suffix 2 gives
    // F_KAKUSA12_2, otherwise F_KAKUSA7_2.
    return QStringLiteral("F_KAKUSA%1_%2").arg(item.kakusa.isEmpty() ? QString::number(item.n) : item.kakusa).arg(s);
}
QString TotalName(int m, int s) { return QStringLiteral("F_TOTALKAKUSA%1_%2").arg(m).arg(s); }
// No number stands before the underscore, which keeps F_TOTALKAKUSA_3 apart from the condition
// total F_TOTALKAKUSA1_3.
QString OverallName(int s) { return QStringLiteral("F_TOTALKAKUSA_%1").arg(s); }

} // namespace SurveyItems
