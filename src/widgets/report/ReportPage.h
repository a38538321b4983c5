#pragma once
// One opened page of a template: the fields' text, visibility, character size and X position,
// drawn onto any paint device. Naming a field the template lacks throws VbError (the page
// routines that skip failing statements catch it; the others let it stop the run).
#include "widgets/report/ReportFields.h"
#include "widgets/report/ReportFontCache.h"
#include "widgets/report/ReportTemplate.h"

#include <QPainter>

class ReportPage : public ReportFields {
public:
    explicit ReportPage(std::shared_ptr<const ReportTemplate> tpl);

    const ReportTemplate& form() const { return *m_tpl; }
    bool hasField(const QString& name) const { return m_tpl->fieldIndex(name) >= 0; }

    QString text(const QString& name) const override;
    void setText(const QString& name, const QString& text) override; // CR LF or LF break lines
    bool visible(const QString& name) const;
    void setVisible(const QString& name, bool visible) override;
    int charSize(const QString& name) const override;         // hundredths of a millimetre
    void setCharSize(const QString& name, int hundredthsMm) override;
    void setCharSizePoints(const QString& name, double points);
    int x(const QString& name) const override;                // left edge, hundredths of a millimetre
    void setX(const QString& name, int hundredthsMm) override;

    // Page shift in hundredths of a millimetre and the scale the page is drawn at (1 = as made).
    int offsetX = 0;
    int offsetY = 0;
    double scale = 1.0;

    // Draws the page onto the painter, whose device shows the page's paper at its resolution,
    // with the fonts of the job it belongs to, or of this drawing alone.
    void draw(QPainter& painter, ReportFontCache& fonts) const;
    void draw(QPainter& painter) const;

private:
    struct State {
        QString text;
        bool visible = true;
        int size = 0;
        double dx = 0; // millimetres moved from the template's place
    };
    int indexOf(const QString& name, bool needText) const;
    static void drawText(QPainter& painter, ReportFontCache& fonts, const ReportItem& item, const QString& text, int size);

    std::shared_ptr<const ReportTemplate> m_tpl;
    QVector<State> m_state;
};
