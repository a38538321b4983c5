#pragma once
// What page code writes into a page, by field name: text, visibility, character size and
// horizontal position. The engine's page stands behind it when printing; tests put a recording
// page in its place.
#include "widgets/report/ReportPage.h"

#include <QString>

class PageFields {
public:
    virtual ~PageFields() = default;
    virtual QString text(const QString& name) const = 0;
    virtual void setText(const QString& name, const QString& text) = 0;
    virtual void setVisible(const QString& name, bool visible) = 0;
    virtual int charSize(const QString& name) const = 0; // hundredths of a millimetre
    virtual void setCharSize(const QString& name, int hundredthsMm) = 0;
    virtual int x(const QString& name) const = 0; // left edge, hundredths of a millimetre
    virtual void setX(const QString& name, int hundredthsMm) = 0;
};

// An opened template page; a name it lacks throws VbError.
class ReportPageFields : public PageFields {
public:
    explicit ReportPageFields(ReportPage& page) : m_page(page) {}
    QString text(const QString& name) const override { return m_page.text(name); }
    void setText(const QString& name, const QString& text) override { m_page.setText(name, text); }
    void setVisible(const QString& name, bool visible) override { m_page.setVisible(name, visible); }
    int charSize(const QString& name) const override { return m_page.charSize(name); }
    void setCharSize(const QString& name, int hundredthsMm) override { m_page.setCharSize(name, hundredthsMm); }
    int x(const QString& name) const override { return m_page.x(name); }
    void setX(const QString& name, int hundredthsMm) override { m_page.setX(name, hundredthsMm); }

private:
    ReportPage& m_page;
};
