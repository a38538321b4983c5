#pragma once
// A page that records what page code writes into it, field by field: the text, whether the field
// is shown, its character size and X position. A name outside the page's contract throws, as the
// engine's page does for a field its template lacks, so a test also checks that the contract
// holds every field the code writes.
#include "platform/VbError.h"
#include "reports/kit/PageSink.h"
#include "reports/kit/ReportContract.h"
#include "widgets/report/ReportFields.h"

#include <QHash>
#include <QSet>

#include <memory>
#include <vector>

class RecordingPage : public ReportFields {
public:
    struct Entry {
        QString text;
        bool shown = true;
        int size = 0;
        int x = 0;
    };

    explicit RecordingPage(const ReportContract& contract)
        : m_names(contract.fields.cbegin(), contract.fields.cend()), m_shown(m_names)
    {
        for (const QStringList* list : {&contract.marks, &contract.shown})
            for (const QString& name : *list)
                m_shown.insert(name);
    }

    void setText(const QString& name, const QString& text) override { entry(name).text = text; }
    // Any field of the contract can be shown or hidden, marks too.
    void setVisible(const QString& name, bool visible) override { entry(name, m_shown).shown = visible; }
    void setCharSize(const QString& name, int hundredthsMm) override { entry(name).size = hundredthsMm; }
    void setX(const QString& name, int hundredthsMm) override { entry(name).x = hundredthsMm; }

    QString text(const QString& name) const override { return m_entries.value(name).text; }
    int charSize(const QString& name) const override { return m_entries.value(name).size; }
    int x(const QString& name) const override { return m_entries.value(name).x; }

    bool written(const QString& name) const { return m_entries.contains(name); }
    // Whether the page code left the field shown; a field never shown or hidden counts as shown.
    bool shown(const QString& name) const { return m_entries.value(name).shown; }
    QStringList writtenFields() const { return m_entries.keys(); }

private:
    Entry& entry(const QString& name) { return entry(name, m_names); }
    Entry& entry(const QString& name, const QSet<QString>& names)
    {
        if (!names.contains(name))
            throw VbError(VbError::SubscriptOutOfRange, QStringLiteral("帳票に項目「%1」がありません。").arg(name));
        return m_entries[name];
    }

    QSet<QString> m_names;
    QSet<QString> m_shown;
    QHash<QString, Entry> m_entries;
};

// Where page code puts its pages in a test: each opened page records what is written into it.
class RecordingPages : public PageSink {
public:
    explicit RecordingPages(ReportContract contract) : m_contract(std::move(contract)) {}
    ReportFields* open(const QString& templateName) override
    {
        names << templateName;
        pages.push_back(std::make_unique<RecordingPage>(m_contract));
        return pages.back().get();
    }
    void output() override { ++outputs; }

    QStringList names;
    std::vector<std::unique_ptr<RecordingPage>> pages;
    int outputs = 0;

private:
    ReportContract m_contract;
};
