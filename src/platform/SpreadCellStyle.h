#pragma once
// The format of a grid cell: its kind and every setting a kind reads. Cells, rows, columns
// and the sheet share formats through SpreadStylePool, so a grid of thousands of cells holds
// only the few distinct formats it uses.
#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

// The kinds of cell, numbered by the grid's cell-type codes that callers store and compare.
enum class SpreadCellKind : int {
    Date = 0,
    Edit = 1,
    Float = 2,
    Integer = 3,
    Label = 5,
    Time = 6,
    Button = 7,
    Combo = 8,
    Check = 10,
    Number = 13,
    Percent = 14,
};

bool isNumericKind(SpreadCellKind kind);
// Kinds that open an editor when typed into.
bool isEditableKind(SpreadCellKind kind);

// Horizontal alignment codes: 0 left, 1 right, 2 centre. Vertical: 0 top, 1 bottom, 2 centre.
// Border edges are the sum of 1 left, 2 right, 4 top, 8 bottom; line styles 0 none, 1 solid,
// 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot.
struct SpreadCellStyle {
    SpreadCellKind kind = SpreadCellKind::Edit;
    bool locked = false;
    QColor backColor; // invalid: the grid's own colour
    QColor foreColor;
    int hAlign = -1; // -1: by kind (numbers right, check boxes centred, the rest left)
    int vAlign = 2;
    int borderEdges = 0;
    int borderStyle = 1;

    // Edit cells. Character sets: 0 ASCII, 1 letters, 2 letters and digits, 3 digits, any other
    // code every character. Case: 0 lower, 1 as typed, 2 upper.
    int maxLength = 60;
    int charSet = 6;
    int charCase = 1;
    bool multiLine = false;
    bool password = false;

    // Number cells (float, integer, number, percent).
    double minimum = -99999999999.0;
    double maximum = 99999999999.0;
    int decimals = 2;
    bool money = false;
    bool separator = false;
    QChar separatorChar = QLatin1Char(',');
    QChar decimalChar = QLatin1Char('.');
    QChar currencyChar = QChar(0x00A5);

    // Date and time cells; the date format code decides where separators go (the caller's concern).
    bool century = true;
    int dateFormat = 3;
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');

    // Check boxes and buttons; a check box draws the pictures of these image files (or
    // resources) where set, else the style's own box.
    bool centered = false;
    QString caption;
    QString checkedPicture;
    QString uncheckedPicture;
    QColor buttonFace; // invalid: the style's button colour
    QColor buttonText;

    // Combo boxes.
    QStringList items;
    bool comboEditable = false;

    // Labels and multi-line text.
    bool wordWrap = false;
    bool shadow = false;

    bool operator==(const SpreadCellStyle&) const = default;

    // The alignment code in force: the set one or the kind's own.
    int effectiveHAlign() const;
};

size_t qHash(const SpreadCellStyle& style, size_t seed = 0);

using SpreadStylePtr = std::shared_ptr<const SpreadCellStyle>;

// Hands out one shared instance per distinct format. Formats nobody holds any more are dropped
// whenever the pool has doubled since it last looked.
class SpreadStylePool {
public:
    SpreadStylePool();
    SpreadStylePtr intern(const SpreadCellStyle& style);
    const SpreadStylePtr& defaultStyle() const { return m_default; }
    qsizetype size() const { return m_styles.size(); }

private:
    void dropUnused();

    QHash<SpreadCellStyle, SpreadStylePtr> m_styles;
    SpreadStylePtr m_default;
    qsizetype m_purgeAt = 64;
};
