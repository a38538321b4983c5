// A survey or criteria page picks the template of the exact use before the "*" entry, wherever
// each stands in its list; a use neither names nor covers gets none.
#include "reports/kijun/KijunItems.h"
#include "reports/sheets/SurveyItems.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Templates = QList<std::pair<QString, QString>>;

TEST(TemplateChoice, TheExactUseBeforeTheStarInEitherFamily)
{
    const Templates starFirst{{u"*"_s, u"Any"_s}, {u"農家集落地域"_s, u"Noushu"_s}};
    const Templates starLast{{u"優良住宅地域"_s, u"Yuryo"_s}, {u"*"_s, u"Any"_s}};
    const Templates noStar{{u"優良住宅地域"_s, u"Yuryo"_s}, {u"農家集落地域"_s, u"Noushu"_s}};
    const struct {
        Templates templates;
        QString use;
        QString chosen;
    } cases[] = {
        {starFirst, u"農家集落地域"_s, u"Noushu"_s}, {starFirst, u"優良住宅地域"_s, u"Any"_s},
        {starFirst, QString(), u"Any"_s},            {starLast, u"優良住宅地域"_s, u"Yuryo"_s},
        {starLast, u"農家集落地域"_s, u"Any"_s},     {noStar, u"農家集落地域"_s, u"Noushu"_s},
        {noStar, u"標準住宅地域"_s, QString()},      {Templates{}, u"標準住宅地域"_s, QString()},
    };
    for (const auto& c : cases) {
        SurveyItems::Page survey;
        survey.templates = c.templates;
        KijunItems::Page kijun;
        kijun.templates = c.templates;
        EXPECT_EQ(survey.templateFor(c.use), c.chosen) << c.use.toStdString() << " of " << c.templates.size();
        EXPECT_EQ(kijun.templateFor(c.use), c.chosen) << c.use.toStdString() << " of " << c.templates.size();
    }
}

} // namespace
