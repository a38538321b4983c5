#include "records/RegionKind.h"

#include "foundation/MduValmora.h"

namespace {

QString unknownOf(qint32 kind)
{
    return kind == 0 || !MduValmora::RegionKindName(kind).isEmpty()
               ? QString()
               : QString::number(kind) + QStringLiteral("：該当する") + RegionKind::Caption() + QStringLiteral("がありません");
}

} // namespace

QString RegionKind::Caption() { return QStringLiteral("地域名"); }

RegionKind::RegionKind(qint32 kind) : code(kind), named(QString::number(kind)), unknown(unknownOf(kind)) {}

RegionKind::RegionKind(const StoredCell& stored)
{
    const StoredValue::Reading<qint32> key = stored.Key();
    code = key.value.value_or(-1);
    named = stored.KeyNamed();
    unknown = key.read() ? unknownOf(code) : stored.NamedWith(key.blank);
}
