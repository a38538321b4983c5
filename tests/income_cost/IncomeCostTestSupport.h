#pragma once
#include "ErrorOf.h"
#include "records/RecordAccess.h"
#include "Printers.h"
#include "income_cost/CalcRecord.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

// The ChangeData names a record raises, in order.
struct Events {
    QStringList names;
    explicit Events(CalcRecord& record)
    {
        QObject::connect(&record, &CalcRecord::ChangeData, &record, [this](const QString& field) { names << field; });
    }
    QStringList take() { return std::exchange(names, {}); }
};

using Stores = QList<std::pair<QString, Variant>>;

// Stores each value through RecordAccess::Value(*this, let), in order.
template <typename R>
void store(R& record, const Stores& values)
{
    for (const auto& [field, value] : values)
        record.COLDATA(field, value);
}

inline QStringList split(const char* names)
{
    return QString::fromUtf8(names).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// A result holds the expected figure, or (none expected) no figure.
inline void expectFigure(const Variant& value, std::optional<double> expected, const char* field)
{
    if (!expected) {
        EXPECT_TRUE(value.isNull()) << field;
    } else if (value.isNull()) {
        ADD_FAILURE() << field << " has no figure, expected " << *expected;
    } else {
        EXPECT_DOUBLE_EQ(value.toDouble(), *expected) << field;
    }
}
