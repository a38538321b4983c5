#pragma once
// The last few values looked up by a text, found again by where the text's characters lie:
// callers mostly pass the same string call after call (a literal, a name a record holds), so
// the look-up is a compare of two addresses. Each entry holds characters of its own: a text that
// owns its characters is held by a copy that shares them, so they can be neither changed nor
// freed meanwhile; a text over characters it does not own (a literal, QString::fromRawData) is
// copied, and a later text at that place is compared with the copy, so characters rewritten or
// freed there are never taken for the text kept. Empty texts all share one place and are never kept.
#include <QString>

#include <array>
#include <cstddef>
#include <utility>

template <typename T, std::size_t N = 1>
class RecentByText {
public:
    const T* find(const QString& text) const
    {
        if (text.isEmpty())
            return nullptr;
        for (const Entry& entry : m_entries)
            if (entry.place == text.constData() && entry.text.size() == text.size()
                && (entry.text.constData() == entry.place || QStringView(entry.text) == QStringView(text)))
                return &entry.value;
        return nullptr;
    }

    // Keeps the value in place of the oldest one.
    void keep(const QString& text, T value)
    {
        if (text.isEmpty())
            return;
        const bool owns = text.data_ptr().isMutable();
        m_entries[m_next] = {owns ? text : QString(text.constData(), text.size()), text.constData(), std::move(value)};
        m_next = (m_next + 1) % N;
    }

    void clear() { m_entries = {}; }

private:
    struct Entry {
        QString text;                   // its own characters
        const QChar* place = nullptr;   // where the text kept lay
        T value{};
    };
    std::array<Entry, N> m_entries;
    std::size_t m_next = 0;
};
