#pragma once
// What page code writes into a page, by field name: text, shown, character size and X position.
// The engine's page and the tests' recording page implement it. Naming a field the page does not
// have throws VbError.
#include <QString>

class ReportFields {
public:
    virtual ~ReportFields() = default;
    virtual void setText(const QString& name, const QString& text) = 0;
    virtual void setVisible(const QString& name, bool visible) = 0;
    virtual void setCharSize(const QString& name, int hundredthsMm) = 0;
    virtual void setX(const QString& name, int hundredthsMm) = 0;
};
