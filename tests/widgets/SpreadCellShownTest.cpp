/*
 * Renders a small number grid into a paint device that records drawn strings, so the test compares
 * the texts handed to the painter instead of pixels. QWidget::render drives the recorder's engine,
 * which appends each text item to the recorder's list. Each case sets formats and values first,
 * then one narrow and one wide column, shows the grid and renders it once.
 */
#include "widgets/grid/SpreadGrid.h"

#include <QPaintEngine>
#include <QPaintDevice>
#include <QTextItem>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A paint device that keeps the texts drawn on it.
class TextRecorder : public QPaintDevice {
public:
    // The engine receives this recorder before its construction ends, which works because the
    // engine's constructor only stores the pointer.
    explicit TextRecorder(QSize size) : m_engine(this), m_size(size) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    QStringList texts;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        // Qt reads this metric as the pixel ratio times a fixed scale, so the plain scale stands
        // for a ratio of 1.
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextRecorder* device) : QPaintEngine(AllFeatures), m_device(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        // Clipping is ignored, so a text cut off by its cell's edge would still be recorded in
        // full.
        void drawTextItem(const QPointF&, const QTextItem& item) override { m_device->texts << item.text(); }
        Type type() const override { return User; }

    private:
        TextRecorder* m_device;
    };
    mutable Engine m_engine;
    QSize m_size;
};

} // namespace

// A number cell narrower than its number shows "#" marks, never the number's last digits
// (500,000,000 as "00,000,000"); a number that fits shows whole.
TEST(SpreadCellShown, ANumberTooWideForItsCellShowsThatItIsCut)
{
    const struct {
        SpreadCellKind kind;
        int decimals;
        double value;
        QString whole;
    } cases[] = {
        {SpreadCellKind::Float, 0, 500000000, u"500,000,000"_s},
        {SpreadCellKind::Integer, 0, 9999999999, u"9,999,999,999"_s},
        {SpreadCellKind::Float, 2, 1048575, u"1,048,575.00"_s},
    };
    for (const auto& c : cases) {
        SpreadGrid grid;
        grid.resize(600, 120);
        grid.setMaxCols(2);
        grid.setMaxRows(1);
        grid.changeStyle(SpreadBlock(-1, -1), [&c](SpreadCellStyle& s) {
            s.kind = c.kind;
            s.decimals = c.decimals;
            s.separator = true;
        });
        grid.setNumber(SpreadBlock(1, 1), c.value);
        grid.setNumber(SpreadBlock(2, 1), c.value);
        grid.setColWidth(1, 6);  // too narrow
        grid.setColWidth(2, 20); // wide enough
        grid.show();
        TextRecorder shown(grid.size());
        grid.render(&shown);
        const std::string what = c.whole.toStdString();
        // Both cells hold the same number, so a count of 2 would mean that the narrow cell drew it
        // whole too.
        EXPECT_EQ(shown.texts.count(c.whole), 1) << what << ": the wide cell shows it whole; drawn " << shown.texts.join(u'|').toStdString();
        const QStringList cut = shown.texts.filter(u"#"_s);
        ASSERT_EQ(cut.size(), 1) << what;
        EXPECT_EQ(cut[0], QString(cut[0].size(), u'#')) << what;
        // A drawn "000,000" would fail here, being the tail of "500,000,000". Empty texts are let
        // through because every string ends with the empty one.
        for (const QString& text : std::as_const(shown.texts))
            EXPECT_TRUE(text == c.whole || !c.whole.endsWith(text) || text.isEmpty()) << what << ": cut to " << text.toStdString();
    }
}
