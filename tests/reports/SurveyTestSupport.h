#pragma once
// What the survey-sheet tests share: a recording page (field → text, shown, character size), the
// pages a driver opened, and a factor set made of entries held in tables.
#include "records/RecordBase.h"
#include "reports/kit/PageSink.h"
#include "reports/kit/ReportRun.h"
#include "reports/sheets/SheetSet.h"
#include "widgets/report/ReportFields.h"

#include <QHash>
#include <QSet>

#include <memory>
#include <vector>

// Records what the code writes (text, shown or hidden, size, X); every field exists and starts at
// character size 300 and an X of its own.
class SurveyRecordingPage : public ReportFields {
public:
    QString text(const QString& name) const override { return texts.value(name); }
    void setText(const QString& name, const QString& text) override { texts[name] = text; }
    void setVisible(const QString& name, bool visible) override
    {
        if (visible) {
            shown.insert(name);
            hidden.remove(name);
        } else {
            shown.remove(name);
            hidden.insert(name);
        }
    }
    int charSize(const QString& name) const override { return sizes.value(name, 300); }
    void setCharSize(const QString& name, int size) override { sizes[name] = size; }
    int x(const QString& name) const override { return xs.value(name, int(qHash(name) % 20000)); }
    void setX(const QString& name, int hundredthsMm) override { xs[name] = hundredthsMm; }
    bool has(const QString& name) const { return texts.contains(name); }

    QHash<QString, QString> texts;
    QSet<QString> shown;
    QSet<QString> hidden;
    QHash<QString, int> sizes;
    QHash<QString, int> xs;
};

// The pages a driver opened, with their template names, in order; `missing` templates give none.
class RecordedPages : public PageSink {
public:
    ReportFields* open(const QString& templateName) override
    {
        if (missing.contains(templateName))
            return nullptr;
        pages.push_back({templateName, std::make_unique<SurveyRecordingPage>()});
        return pages.back().second.get();
    }
    void output() override
    {
        ++outputs;
        if (notesOf)
            feet.push_back(notesOf->TakePageNotes());
    }

    QStringList names() const
    {
        QStringList list;
        for (const auto& page : pages)
            list << page.first;
        return list;
    }
    SurveyRecordingPage& page(size_t i) { return *pages.at(i).second; }

    std::vector<std::pair<QString, std::unique_ptr<SurveyRecordingPage>>> pages;
    QSet<QString> missing;
    int outputs = 0;
    ReportRun* notesOf = nullptr; // when set, each page's foot notes are taken into feet
    std::vector<QStringList> feet;
};

// A factor set whose entries hold their rows in tables: (condition, item) → data, rank and
// difference; per condition its rate; the overall rate.
class TableSet : public SheetSet {
public:
    struct Row {
        QString data, rank, kakusa;
    };
    struct Entry {
        qint32 kind = 0;
        std::unique_ptr<RecordBase> record;
        QHash<QString, Row> rows;
        QHash<QString, QString> jyoken;
        QString total;
        QString fugou;
    };

    TableSet(qint32 chiikiKbn, const QString& youto) : m_chiikiKbn(chiikiKbn), m_youto(youto) {}

    // Adds an entry; its number (from 1).
    qint32 add(qint32 kind, std::unique_ptr<RecordBase> record = nullptr, const QString& fugou = QString())
    {
        entries.push_back(Entry{kind, std::move(record), {}, {}, QString(), fugou});
        return qint32(entries.size());
    }
    void row(qint32 n, const QString& jyoken, const QString& komoku, const QString& data, const QString& rank = QString(),
             const QString& kakusa = QString())
    {
        entries.at(n - 1).rows[key(jyoken, komoku)] = {data, rank, kakusa};
    }
    Entry& entry(qint32 n) { return entries.at(n - 1); }

    qint32 TreeCnt() const override { return qint32(entries.size()); }
    qint32 ChiikiKbn() const override { return m_chiikiKbn; }
    QString ChiikiKbnNamed() const override { return QString::number(m_chiikiKbn); }
    QString YoutoName() const override { return m_youto; }
    qint32 DataKbn(qint32 n) const override { return valid(n) ? entries[n - 1].kind : 0; }
    const RecordBase* DataObj(qint32 n) const override { return valid(n) ? entries[n - 1].record.get() : nullptr; }
    QString DataValue(qint32 n, const QString& j, const QString& k) const override { return find(n, j, k).data; }
    QString RankValue(qint32 n, const QString& j, const QString& k) const override { return find(n, j, k).rank; }
    QString ShuseiKakusaString(qint32 n, const QString& j, const QString& k) const override { return find(n, j, k).kakusa; }
    QString JyokenShuseiKakusaString(qint32 n, const QString& j) const override
    {
        return valid(n) ? entries[n - 1].jyoken.value(j) : QString();
    }
    QString TotalShuseiKakusaString(qint32 n) const override { return valid(n) ? entries[n - 1].total : QString(); }
    QString PrintFugouFromIndex(qint32 n) const override { return valid(n) ? entries[n - 1].fugou : QString(); }
    QStringList HijunGaps() const override { return gaps; }
    QString HijunGapOf(qint32 n, const QString& j, const QString& k) const override
    {
        return gapOf.value(QString::number(n) + QChar(0x1e) + key(j, k));
    }
    // The line of the gap a figure of entry n rests on: its item's difference (k given), its
    // condition's rate (k "") or its overall rate (both "").
    void gap(qint32 n, const QString& j, const QString& k, const QString& line)
    {
        gapOf[QString::number(n) + QChar(0x1e) + key(j, k)] = line;
    }

    bool HasNoFigureOf(qint32 n, const QString& j, const QString& k) const override
    {
        return noFigureOf.contains(QString::number(n) + QChar(0x1e) + key(j, k));
    }
    // A figure of entry n without one, resting on no gap (keys as gap's).
    void noFigure(qint32 n, const QString& j, const QString& k) { noFigureOf.insert(QString::number(n) + QChar(0x1e) + key(j, k)); }

    std::vector<Entry> entries;
    QStringList gaps; // the lines of the factors the adopted table cannot give
    QHash<QString, QString> gapOf;
    QSet<QString> noFigureOf;

private:
    static QString key(const QString& j, const QString& k) { return j + QChar(0x1f) + k; }
    bool valid(qint32 n) const { return n >= 1 && n <= qint32(entries.size()); }
    Row find(qint32 n, const QString& j, const QString& k) const
    {
        return valid(n) ? entries[n - 1].rows.value(key(j, k)) : Row{};
    }
    qint32 m_chiikiKbn;
    QString m_youto;
};

// A survey case as a table: a set of one kind and use, its factor rows, what it prints and what
// the pages must hold. Pages count from 1 in print order.
struct SurveyCase {
    // A factor row of entry `entry` (0: every entry). Without `item` the row is the condition's
    // rate (`data`); without `cond` as well, the entry's overall rate.
    struct Row {
        int entry = 0;
        const char* cond = nullptr;
        const char* item = nullptr;
        const char* data = "";
        const char* rank = "";
        const char* kakusa = "";
    };
    struct Text {
        int page = 0;
        const char* field = "";
        const char* text = nullptr; // nullptr: not written
    };
    // The marks shown on a page whose names begin with `prefix`, exactly.
    struct Marks {
        int page = 0;
        const char* prefix = "";
        QStringList names = {};
    };
    const char* name = "";
    bool chiiki = false;
    int kind = 0;
    const char* use = "";
    int compared = 0; // subject lands (page 8) or similar regions (page 10)
    QList<Row> rows = {};
    QList<std::pair<const char*, const char*>> titles = {}; // print-title key → text
    QStringList templates = {}; // the templates printed, in order, when not empty
    QList<Text> texts = {};
    QList<Marks> marks = {};
    int pageCount = -1; // the number of pages, when not -1
};

// Prints the case through its frame onto recording pages and checks what it expects.
void RunSurveyCase(const SurveyCase& c);

inline void RunSurveyCases(std::initializer_list<SurveyCase> cases)
{
    for (const SurveyCase& c : cases)
        RunSurveyCase(c);
}

// The conditions of the item tables, as the cases name them.
constexpr const char* kGairo = "街路条件";
constexpr const char* kKotsu = "交通・接近条件";
constexpr const char* kKankyo = "環境条件";
constexpr const char* kKakuchi = "画地条件";
constexpr const char* kGyosei = "行政的条件";
constexpr const char* kSonota = "その他条件";
constexpr const char* kShizen = "自然的条件";
constexpr const char* kTakuchika = "宅地化条件";
constexpr const char* kZousei = "宅地造成条件";
constexpr const char* kStation = "最寄り駅名タイトル１";
