#pragma once
// A report template: an SVG file of our own subset, parsed once and shared by every page opened
// from it. Geometry is in millimetres; fields are the elements that carry an id, with their box,
// alignment, wrapping, character size and kind in attributes of the namespace below.
#include <QColor>
#include <QHash>
#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <QVector>

#include <memory>

inline constexpr char ReportNamespace[] = "urn:valmora:report";

// Where a field's text sits in its box and how it is set.
struct ReportTextStyle {
    QString family = QStringLiteral("IPAGothic");
    int size = 350;                      // character height in hundredths of a millimetre
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false;                   // break lines at the box width
    bool monospaced = false;             // each CP932 byte takes half the character height
    bool bold = false;
    QColor color = Qt::black;
};

// One thing the template draws. Items of a field are drawn with the field's state.
struct ReportItem {
    enum class Kind { Line, Rect, Ellipse, Polyline, Text };
    Kind kind = Kind::Line;
    QTransform transform;                // from the item's own coordinates to page millimetres
    QLineF line;
    QRectF rect;                         // rect, ellipse bounds, or a text's box
    QPolygonF points;
    bool closed = false;
    QColor stroke = Qt::black;           // invalid: no stroke
    QColor fill;                         // invalid: no fill
    double strokeWidth = 0.25;
    QVector<qreal> dashes;
    // Text: in a box when hasBox, else at the baseline point rect.topLeft() anchored by align.
    QString text;
    bool hasBox = false;
    ReportTextStyle style;
    int field = -1;                      // index of the owning field, -1 for fixed drawing
};

struct ReportFieldDef {
    QString name;
    bool isText = false;                 // holds a text item whose text and size can be set
    int textItem = -1;
    bool mark = false;                   // starts hidden
    bool visible = true;
    double x = 0;                        // left edge in millimetres, before any move
    QString label;                       // what the page calls the field, for the user's messages
};

class ReportTemplate {
public:
    // The parsed template, cached per path until the file changes; nullptr when the file is
    // missing, not a template or past the bounds a template keeps to (size, nesting, entities,
    // numbers, character sizes, paper), with the reason in *error.
    static std::shared_ptr<const ReportTemplate> load(const QString& path, QString* error = nullptr);
    // Parses a template from its text.
    static std::shared_ptr<const ReportTemplate> parse(const QByteArray& svg, QString* error = nullptr);

    // The file's base name ("Rpt_01-00_Hyoshi"); empty for a template parsed from text.
    QString name() const { return m_name; }
    QSizeF paperSize() const { return m_paper; }     // millimetres, as drawn (width, height)
    bool landscape() const { return m_paper.width() > m_paper.height(); }
    // "A3", "A4", "A5", "B4", "B5" by the paper's size; "A4" for any other.
    QString paperName() const;

    const QVector<ReportItem>& items() const { return m_items; }
    const QVector<ReportFieldDef>& fields() const { return m_fields; }
    int fieldIndex(const QString& name) const { return m_index.value(name, -1); }

private:
    friend class ReportTemplateParser;
    QString m_name;
    QSizeF m_paper;
    QVector<ReportItem> m_items;
    QVector<ReportFieldDef> m_fields;
    QHash<QString, int> m_index;
};
