// The report template parser: any file parses or is refused with a reason, and a parsed one keeps
// its bounds and draws.
#include "widgets/report/ReportPage.h"

#include <QGuiApplication>
#include <QPicture>

#include <cstdint>
#include <cstdlib>

// fontconfig keeps what it learns of each new family name for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString error;
    const auto tpl = ReportTemplate::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &error);
    if (!tpl) {
        if (error.isEmpty())
            abort();
        return 0;
    }
    const QSizeF paper = tpl->paperSize();
    if (!(qMin(paper.width(), paper.height()) >= 50 && qMax(paper.width(), paper.height()) <= 450))
        abort();
    ReportPage page(tpl);
    for (const ReportFieldDef& field : tpl->fields()) {
        page.setVisible(field.name, true);
        if (field.isText)
            page.setText(field.name, QStringLiteral("試験 1,234\n二行目"));
    }
    QPicture picture;
    QPainter painter(&picture);
    page.draw(painter);
    return 0;
}
