#pragma once
// The item tables of the survey sheets (data/survey/<factor>-<kind>.json): per region kind and
// factor kind the pages with their templates by use name, the items in the order they are
// printed (condition, item, data fields, rank list, use filters, special rows), the condition
// totals and the print-title labels of page 1. The sheet fillers and the template generator read the same
// tables, and both name the fields through the functions below.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace SurveyItems {

enum class Factor { Kobetsu, Chiiki };

// One value of a data text that shows a mark field instead of being printed ("*": any text no
// earlier choice took); `set` takes the text of the item `from`, as stored or as its number in
// `format` (the empty text without `from`).
struct Choice {
    QString value;
    QString show;
    QString set;
    QString from;
    QString format;
};

// A data field of an item, written in every column unless `entry` limits it to entry 1 or to the
// other entries, and only while the data of `when.from` is `when.value` when that is set. Without
// `choices`, the data text of `from` (the item itself when empty; the chosen variant's label with
// `variant`), `ifEmpty` for an empty text, replaced through `map`, as stored or as its number
// (divided by `divide`) in `format` (`zeroFormat` for 0), between `prefix` and `suffix`. A
// number of 0 gives the empty text with `zero` Empty, a formatted text that reads 0 the empty text
// with Formatted, and no write at all with Skip. `label` and `unit` are captions of the form.
struct DataField {
    enum class Entry { Any, First, Other };
    enum class Zero { Keep, Empty, Formatted, Skip };
    Entry entry = Entry::Any;
    QString field;
    QString from;
    bool variant = false;
    QString format;
    QString zeroFormat;
    double divide = 0;
    QString prefix;
    QString suffix;
    QString ifEmpty;
    Zero zero = Zero::Keep;
    QHash<QString, QString> map;
    std::pair<QString, QString> when;
    QList<Choice> choices;
    QString label;
    QString unit;
};

// One of the rows an item reads by choice (a tree species, a price level).
struct VariantRow {
    QString item;
    QString label;
};

struct Item {
    // How the item is found: printed when entry 1 has a rank of it, when entry 1 has data of it,
    // or always.
    enum class Exists { Rank, Data, Always };
    // When a compared entry's difference of 0 is left blank: never, or when entry 1's data of the
    // item is empty or reads as 0.
    enum class Blank { Never, EmptyData, ZeroData };
    // Which of `variants` an entry reads: the first that the column's entry ranks (else the last,
    // without its label), or the first that entry 1 ranks for every column (else none).
    enum class VariantBy { Entry, First };

    int n = 0;
    QString cond;
    QString item;
    QString caption;            // the printed caption when it differs from the item name
    QString ranks;              // rank list name; empty: no marks
    QHash<QString, QString> ranksFor; // use name → rank list in place of `ranks`
    QStringList skipFor;        // uses that skip the item
    QStringList onlyFor;        // when not empty, the only uses that print the item
    Exists exists = Exists::Rank;
    Blank kakusaBlank = Blank::Never;
    QString kakusa;             // the difference field's number when it is not n
    bool noKakusa = false;      // the item writes no difference
    // The marks of the similar regions stand in the neighbourhood's column, one row of the list's
    // words per column; with `besideSymbol` 0 or more each row names its region in
    // F_DATA{n}_{column + besideSymbol} of that column.
    bool beside = false;
    int besideSymbol = -1;
    QList<VariantRow> variants;
    VariantBy variantBy = VariantBy::Entry;
    QList<DataField> data;
};

struct Total {
    int m = 0;
    QString cond;
    int after = 0; // the item n after which the total is written
};

// A label of page 1 that a print-title override rewrites: with the override t, `field` takes
// t + `append`, or `text` when set. `at` ("region", "caption", "data" around the next data box,
// "after" it), `item`, `column` and `defaultText` place it on the form.
struct Title {
    QString key;
    QStringList onlyFor; // when not empty, the only uses whose page takes it
    QString field;
    QString append;
    QString text;
    QString at;
    int item = 0;
    int column = 0;
    QString defaultText;
};

struct Page {
    QList<std::pair<QString, QString>> templates; // use name ("*" any other) → template name
    QList<Title> titles;
    QList<Item> items;
    QList<Total> totals;
    bool overall = false;                          // the entry's overall rate is on this page

    // The template of the use; empty when the use has none on this page.
    QString templateFor(const QString& use) const;
    // The uses that print this template, in table order.
    QStringList usesOf(const QString& templateName) const;
    // The totals written after the item at `index`: those after its n, when no later item has it.
    QList<Total> totalsAfter(qsizetype index) const;
};

struct Family {
    Factor factor = Factor::Kobetsu;
    int kind = 0;
    QString region;
    QHash<QString, QStringList> ranks; // list name → words; "a|b" accepts either for one mark
    QList<Page> pages;

    bool printsItem(const Item& item, const QString& use) const;
    bool takesTitle(const Title& title, const QString& use) const { return title.onlyFor.isEmpty() || title.onlyFor.contains(use); }
    // The rank words of the item for the use; empty without marks.
    QStringList rankWords(const Item& item, const QString& use) const;
};

// The table of the region kind; nullptr for a kind that has none. Raises VbError for a table
// that does not read.
const Family* Find(Factor factor, int kind);
// Every table, in factor and kind order.
QList<const Family*> All();

// The mark r (from 1) of a rank text: the first word of the list it equals (an empty word is a
// mark the rank never takes); 0 for none.
int RankMark(const QStringList& words, const QString& rank);

// Field names; c is a column, s the suffix of a difference (the column the frame numbers it by).
QString DataName(const QString& field, int c);
QString MarkName(int n, int r, int c);
QString KakusaName(int n, int s);
QString KakusaName(const Item& item, int s);
QString TotalName(int m, int s);
QString OverallName(int s);

} // namespace SurveyItems
