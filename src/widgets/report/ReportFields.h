#pragma once
// What page code reads and writes in a page, by field name: text, shown, character size and X
// position. The engine's page and the tests' recording pages implement it. Naming a field the
// page does not have throws VbError.
#include <QString>

class ReportFields {
public:
    virtual ~ReportFields() = default;
    virtual QString text(const QString& name) const = 0;
    virtual void setText(const QString& name, const QString& text) = 0;
    virtual void setVisible(const QString& name, bool visible) = 0;
    virtual int charSize(const QString& name) const = 0; // hundredths of a millimetre
    virtual void setCharSize(const QString& name, int hundredthsMm) = 0;
    virtual int x(const QString& name) const = 0; // left edge, hundredths of a millimetre
    virtual void setX(const QString& name, int hundredthsMm) = 0;
};
