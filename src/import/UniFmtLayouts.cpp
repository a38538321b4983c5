/*
 * Loads the field layouts and the table that assigns them to file names from tab-separated
 * resources, and hands them out by form. The first request for a form reads its whole set once,
 * under a once-flag; later requests look things up in the same static store. Callers get
 * references and pointers into that store, which stays unchanged after loading, so they remain
 * valid for the run of the program.
 */
#include "import/UniFmtLayouts.h"

#include "platform/Cp932.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>

#include <mutex>
#include <stdexcept>

namespace UniFmtLayouts {

namespace {

// The name serves twice: as the directory of the layouts and as the ending of the dispatch file's
// name.
QString folder(Form form) { return form == Form::F2011 ? QStringLiteral("2011") : QStringLiteral("2006"); }

// Blank lines are skipped, but empty columns within a row are kept, so column positions hold. A
// file that cannot be opened throws.
QList<QStringList> readTsv(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing unified-format data " + path.toStdString());
    QList<QStringList> rows;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) // the first line names the columns
        rows.append(lines[i].split(QLatin1Char('\t')));
    return rows;
}

UniFmtField toField(const QStringList& c)
{
    // The columns are taken by position, so a row of another width stops the load and is quoted in
    // the error.
    if (c.size() != 13)
        throw std::runtime_error("bad unified-format layout row " + c.join(u'|').toStdString());
    UniFmtField f;
    f.FieldName = c[0];
    f.ColName = c[1];
    f.ColCaption = c[2];
    f.FieldType = c[3];
    // Decided once here, so that isText needs no string comparison for each item of a line.
    f.Text = f.FieldType == u"String" || f.FieldType == u"Memo";
    f.Length = c[4].toInt();
    f.Length2 = c[5].toInt();
    f.SignKind = c[6].toInt();
    f.LongName = c[7];
    f.MaxValue = c[8];
    f.MinValue = c[9];
    f.SmallNum = c[10].toInt();
    f.NaviNo = c[11].toInt();
    f.ZeroPad = std::int16_t(c[12].toInt());
    return f;
}

// The keys hold positions in `fields`, so the two must be filled together and kept in the same
// order.
struct StoredLayout {
    QList<UniFmtField> fields;
    Keys keys;
};

struct Store {
    QList<DispatchRow> dispatch;
    QHash<QString, StoredLayout> layouts;
};

const Store& store(Form form)
{
    static Store stores[2];
    static std::once_flag once[2];
    const int i = form == Form::F2011 ? 0 : 1;
    // Each form has its own flag, so asking for one does not load the other. Threads arriving
    // during a load wait until it is finished.
    std::call_once(once[i], [&] {
        Store& s = stores[i];
        for (const QStringList& c : readTsv(QStringLiteral(":/unifmt/dispatch%1.tsv").arg(folder(form)))) {
            DispatchRow row;
            // value() gives an empty text for a column the row lacks, so a short row reads as
            // having no layout for that kind.
            row.FileName = c.value(0);
            row.Layout[0] = c.value(1);
            row.Count[0] = c.value(2).toInt();
            row.Layout[1] = c.value(3);
            row.Count[1] = c.value(4).toInt();
            s.dispatch.append(row);
        }
        const QDir dir(QStringLiteral(":/unifmt/") + folder(form));
        for (const QString& file : dir.entryList({QStringLiteral("*.tsv")}, QDir::Files)) {
            StoredLayout layout;
            for (const QStringList& c : readTsv(dir.filePath(file))) {
                const UniFmtField f = toField(c);
                // Taken before the append, so it is the position the field is about to get.
                const auto at = std::int32_t(layout.fields.size());
                // Widened just as the engine widens a path key before its lookup; both sides have
                // to match.
                const QString path = Cp932::toFullWidth(f.LongName);
                // Where two fields share a key, the first one holds it.
                if (!layout.keys.names.contains(f.FieldName))
                    layout.keys.names.insert(f.FieldName, at);
                if (!layout.keys.paths.contains(path))
                    layout.keys.paths.insert(path, at);
                layout.fields.append(f);
            }
            // Dropping the four characters of ".tsv" leaves the name by which the dispatch rows
            // refer to the layout.
            s.layouts.insert(file.chopped(4), layout);
        }
    });
    return stores[i];
}

} // namespace

const QList<DispatchRow>& Dispatch(Form form) { return store(form).dispatch; }

// An unknown name gives nullptr, which InitClass takes as having no layout.
const QList<UniFmtField>* Layout(Form form, const QString& name)
{
    const auto& layouts = store(form).layouts;
    const auto it = layouts.constFind(name);
    return it == layouts.cend() ? nullptr : &it->fields;
}

// Meant for the same form and name as the list from Layout, since the positions apply to that
// list.
const Keys* LayoutKeys(Form form, const QString& name)
{
    const auto& layouts = store(form).layouts;
    const auto it = layouts.constFind(name);
    return it == layouts.cend() ? nullptr : &it->keys;
}

QStringList LayoutNames(Form form)
{
    QStringList names = store(form).layouts.keys();
    // The hash returns its keys in no fixed order; sorting makes the list the same from run to
    // run.
    names.sort();
    return names;
}

} // namespace UniFmtLayouts
