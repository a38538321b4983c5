// Every shipped layout against the choice tables: field counts, names and unique paths.
#include "import/UniFmtLayouts.h"
#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include <QSet>

using UniFmtLayouts::Form;

namespace {

struct Reached {
    Form form;
    QString layout;
    std::int32_t count;
};

QList<Reached> reachedLayouts()
{
    QList<Reached> out;
    for (const Form form : {Form::F2011, Form::F2006})
        for (const auto& row : UniFmtLayouts::Dispatch(form))
            for (int k = 0; k < 2; ++k)
                if (!row.Layout[k].isEmpty() && UniFmtLayouts::Layout(form, row.Layout[k]))
                    out.append({form, row.Layout[k], row.Count[k]});
    return out;
}

} // namespace

TEST(UniFmtLayouts, EveryShippedLayoutIsChosenByAFileNameAndKind)
{
    for (const Form form : {Form::F2011, Form::F2006}) {
        for (const QString& name : UniFmtLayouts::LayoutNames(form)) {
            bool chosen = false;
            for (const auto& row : UniFmtLayouts::Dispatch(form))
                chosen = chosen || row.Layout[0] == name || row.Layout[1] == name;
            EXPECT_TRUE(chosen) << name.toStdString();
        }
    }
    // The layouts the import wizards read.
    EXPECT_TRUE(UniFmtLayouts::Layout(Form::F2011, QStringLiteral("SetLayoutJirei10")));
    EXPECT_TRUE(UniFmtLayouts::Layout(Form::F2006, QStringLiteral("SetLayoutJirei10Kouji")));
    EXPECT_TRUE(UniFmtLayouts::Layout(Form::F2006, QStringLiteral("SetLayoutJirei31Kouji")));
}

TEST(UniFmtLayouts, CountsNamesAndPathsHold)
{
    const QList<Reached> layouts = reachedLayouts();
    ASSERT_GE(layouts.size(), 15);
    for (const Reached& r : layouts) {
        SCOPED_TRACE(r.layout.toStdString());
        const QList<UniFmtField>& fields = *UniFmtLayouts::Layout(r.form, r.layout);
        EXPECT_EQ(fields.size(), r.count);
        QSet<QString> paths;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const UniFmtField& f = fields[i];
            EXPECT_EQ(f.FieldName, QStringLiteral("COLDATA%1").arg(i + 1, 2, 10, QLatin1Char('0')));
            EXPECT_TRUE(f.LongName.startsWith(QLatin1Char('['))) << f.FieldName.toStdString();
            EXPECT_FALSE(paths.contains(Cp932::toFullWidth(f.LongName)))
                << "duplicate path " << f.LongName.toStdString();
            paths.insert(Cp932::toFullWidth(f.LongName));
            const bool known = f.isText() || f.FieldType == u"Integer" || f.FieldType == u"Long"
                               || f.FieldType == u"Currency";
            EXPECT_TRUE(known) << f.FieldType.toStdString();
            if (f.isText()) {
                EXPECT_GE(f.Length, 1) << f.FieldName.toStdString();
            } else {
                EXPECT_EQ(f.Length, 0) << f.FieldName.toStdString();
                EXPECT_EQ(f.ZeroPad, 0) << f.FieldName.toStdString();
            }
        }
    }
}
