#pragma once
// The item tables of the survey sheets (data/survey/<factor>-<kind>.json): per region kind and
// factor kind the pages with their templates by use name, the items in the order they are
// printed (condition, item, data fields, rank list, use filters, hook), the condition totals and
// the print-title labels of page 1. The sheet fillers and the template generator read the same
// tables, and both name the fields through the functions below.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace SurveyItems {

enum class Factor { Kobetsu, Chiiki };

// One value of a data text that shows a mark field instead of being printed; `set` takes the
// text of the item `from` (the empty text without one).
struct Choice {
    QString value;
    QString show;
    QString set;
    QString from;
};

// A data field of an item, written in every column unless `entry` limits it to entry 1 or to the
// other entries. Without `choices`, the data text of `from` (the item itself when empty), as
// stored or as its number in `format`, between `prefix` and `suffix`; 0 as the empty text with
// `zeroEmpty`. `label` and `unit` are captions of the printed form.
struct DataField {
    enum class Entry { Any, First, Other };
    Entry entry = Entry::Any;
    QString field;
    QString from;
    QString format;
    QString prefix;
    QString suffix;
    bool zeroEmpty = false;
    QList<Choice> choices;
    QString label;
    QString unit;
};

struct Item {
    int n = 0;
    QString cond;
    QString item;
    QString caption;            // the printed caption when it differs from the item name
    QString ranks;              // rank list name; empty: no marks
    QHash<QString, QString> ranksFor; // use name → rank list in place of `ranks`
    QStringList skipFor;        // uses that skip the item
    QStringList onlyFor;        // when not empty, the only uses that print the item
    bool existsByData = false;  // printed when entry 1 has data (not a rank) for it
    QString hook;               // a named special case of the filler
    QList<DataField> data;
};

struct Total {
    int m = 0;
    QString cond;
    int after = 0; // the item n after which the total is written
};

// A label of page 1 that a print-title override rewrites: with the override t, `field` takes
// t + `append`, or `text` when set. `at`, `item`, `column` and `defaultText` place it on the form.
struct Title {
    QString key;
    QString field;
    QString append;
    QString text;
    QString at;
    int item = 0;
    int column = 0;
    QString defaultText;
};

struct Page {
    QList<std::pair<QString, QString>> templates; // use name ("*" any) → template name
    QList<Title> titles;
    QList<Item> items;
    QList<Total> totals;
    bool overall = false;                          // the entry's overall rate is on this page

    // The template of the use; empty when the use has none on this page.
    QString templateFor(const QString& use) const;
    // The uses that print this template, in table order.
    QStringList usesOf(const QString& templateName) const;
};

struct Family {
    Factor factor = Factor::Kobetsu;
    int kind = 0;
    QString region;
    QHash<QString, QStringList> ranks; // list name → words; "a|b" accepts either for one mark
    QList<Page> pages;

    bool printsItem(const Item& item, const QString& use) const;
    // The rank words of the item for the use; empty without marks.
    QStringList rankWords(const Item& item, const QString& use) const;
};

// The table of the region kind; nullptr for a kind that has none. Raises VbError for a table
// that does not read.
const Family* Find(Factor factor, int kind);
// Every table, in factor and kind order.
QList<const Family*> All();

// The mark r (from 1) of a rank text: the first word of the list it equals; 0 for none.
int RankMark(const QStringList& words, const QString& rank);

// Field names; c is a column, s the suffix of a difference (the column the frame numbers it by).
QString DataName(const QString& field, int c);
QString MarkName(int n, int r, int c);
QString KakusaName(int n, int s);
QString TotalName(int m, int s);
QString OverallName(int s);

} // namespace SurveyItems
