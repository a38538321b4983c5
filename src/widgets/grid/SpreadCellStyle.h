#pragma once
// The format of a grid cell: its kind and every setting a kind reads. Cells, rows, columns
// and the sheet share formats through SpreadStylePool, so a grid of thousands of cells holds
// only the few distinct formats it uses.
#include "platform/NumberUnit.h"
#include "platform/UsualBound.h"
#include "widgets/TextLimit.h"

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

// The codes below are the grid's own numbers, which callers store and pass on.
enum class SpreadHAlign : int { ByKind = -1, Left = 0, Right = 1, Center = 2 };
enum class SpreadVAlign : int { Top = 0, Bottom = 1, Center = 2 };
// Edit cells: the characters they take (any other code takes every character) and the case
// typed letters get.
enum class SpreadCharSet : int { Ascii = 0, Letters = 1, LettersDigits = 2, Digits = 3, Any = 6 };
enum class SpreadCharCase : int { Lower = 0, AsTyped = 1, Upper = 2 };
enum class SpreadBorderStyle : int { None = 0, Solid = 1, Dash = 2, Dot = 3, DashDot = 4, DashDotDot = 5 };
// Border edges, summed.
enum SpreadBorderEdge : int { BorderLeft = 1, BorderRight = 2, BorderTop = 4, BorderBottom = 8 };

inline bool isNumericKind(SpreadCellKind kind)
{
    switch (kind) {
    case SpreadCellKind::Float:
    case SpreadCellKind::Integer:
    case SpreadCellKind::Number:
    case SpreadCellKind::Percent: return true;
    default: return false;
    }
}
// Kinds that open an editor when typed into.
bool isEditableKind(SpreadCellKind kind);

struct SpreadCellStyle {
    SpreadCellKind kind = SpreadCellKind::Edit;
    bool locked = false;
    QColor backColor; // invalid: the grid's own colour
    QColor foreColor;
    SpreadHAlign hAlign = SpreadHAlign::ByKind; // numbers right, check boxes centred, the rest left
    SpreadVAlign vAlign = SpreadVAlign::Center;
    int borderEdges = 0; // SpreadBorderEdge summed
    SpreadBorderStyle borderStyle = SpreadBorderStyle::Solid;

    // Edit cells: at most maxLength characters and, where the cell's column has a length, at
    // most maxBytes CP932 bytes (0 for none).
    int maxLength = 60;
    int maxBytes = 0;
    SpreadCharSet charSet = SpreadCharSet::Any;
    SpreadCharCase charCase = SpreadCharCase::AsTyped;
    bool multiLine = false;
    bool password = false;

    // Number cells (float, integer, number, percent).
    double minimum = -99999999999.0;
    double maximum = 99999999999.0;
    int decimals = 2;
    NumberUnit unit = NumberUnit::Count; // a money cell holds yen (or the yen unit given), a percent cell a percent
    UsualBound usual;                    // a value past it is taken and said to be unusual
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

    // The alignment in force: the set one or the kind's own.
    SpreadHAlign effectiveHAlign() const;
    // What an edit cell takes of typed and pasted text.
    TextLimit limit() const { return {maxBytes, maxLength}; }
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
