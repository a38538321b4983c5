#pragma once
// The item tables of the difference-criteria sheets (data/kijun/<factor>-<kind>.json): per region
// kind and factor kind the pages with their templates by use name, and per page the items in print
// order, each either drawn by a layout type of the criteria grid or read cell by cell. The sheet
// fillers and the template generator read the same tables and name the fields through the same
// cell lists, so a field cannot drift between the two.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace KijunItems {

enum class Factor { Kobetsu, Chiiki };

// How a cell is written.
enum class CellKind {
    Text,   // the stored text; "" when missing
    Number, // the leading number in the item's format; "" when missing (types 9-11, 14-17)
    Single, // types 7 and 12: "" when missing or 0
    Pair,   // types 7, 8, 13: written with its partner, the zero-value flag deciding how 0 prints
    Pair12, // type 12: written with its partner when either is not 0, 0 formatted
};

// One cell of an item: rank row and condition column in the comparison table, and where it goes
// on the form: the field suffix, made of the rank slot (the printed row) and, in a multi-value
// row, the position (0 for a single cell).
struct Cell {
    int row = 0;
    int col = 0;
    int slot = 0;
    int pos = 0;
    CellKind kind = CellKind::Text;
    QString format; // read cell by cell: "" as stored, else a number format

    QString suffix() const;
};

// The cells of a layout type of the criteria grid; e1 and e5 are the condition columns of the
// single values of the first and the last rank. Empty for a type outside 1 to 17, 20, 21.
QList<Cell> GridCells(int type, int e1, int e5);

// A title-row switch of an item: when the column is 1 the labels are hidden and the item's
// fields moved to the first label's horizontal position.
struct Switch {
    QString column;
    QStringList labels;
};

struct Item {
    int n = 0;
    QString cond;
    QString item;
    QHash<QString, QString> itemFor; // use → item name in place of `item`
    int type = 0;                    // layout type; 0: read cell by cell
    QHash<QString, int> typeFor;     // use → layout type in place of `type`
    bool zero = true;                // zero-value flag
    QStringList skipFor;
    QStringList onlyFor;
    QList<Cell> cells;               // read cell by cell
    QString hook;                    // "slope": bounds blanked when none is set
    Switch sw;

    QString prefix() const { return QStringLiteral("F_DATA") + QString::number(n); }
    QString name(const QString& use) const { return itemFor.value(use, item); }
    int typeOf(const QString& use) const { return typeFor.value(use, type); }
    bool printsFor(const QString& use) const
    {
        return !skipFor.contains(use) && (onlyFor.isEmpty() || onlyFor.contains(use));
    }
};

// A caption the driver rewrites from the card's title options: `field` := title + `append`.
struct Title {
    QString key;
    QString field;
    QString append;
    int item = 0; // the item whose caption it is; 0 the region line
    QString defaultText;
    QStringList skipFor;
    QStringList onlyFor;
    bool printsFor(const QString& use) const
    {
        return !skipFor.contains(use) && (onlyFor.isEmpty() || onlyFor.contains(use));
    }
};

// A fixed caption the filler writes whatever the table holds, over a rank slot before an item.
struct Label {
    QString field;
    QString text;
    int item = 0;
    int slot = 0;
};

struct Page {
    QList<std::pair<QString, QString>> templates; // use name ("*" any other) → template name
    bool youto = false;                          // the individual filler writes F_YOUTO_NAME
    QList<Title> titles;
    QList<Label> labels;
    QList<Item> items;

    // The template of the use; empty when the use has none.
    QString templateFor(const QString& use) const;
};

struct Family {
    Factor factor = Factor::Kobetsu;
    int kind = 0;
    QString region;
    QList<Page> pages;
};

// The table of the region kind; nullptr for another kind. Raises VbError for a table that does
// not read.
const Family* Find(Factor factor, int kind);
// Every table, individual sheets first, in kind order.
QList<const Family*> All();

// The uses that print the template: its named uses and, for "*", the kind's other uses and "".
QStringList UsesOf(const Family& family, const QString& templateName);

} // namespace KijunItems
