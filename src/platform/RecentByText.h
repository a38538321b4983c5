#pragma once
// The last few values looked up by a text, found again by where the text's characters lie:
// callers mostly pass the same string call after call (a literal, a name a record holds), so
// the look-up is a compare of two addresses. A copy of each text is held, so its characters can
// be neither changed nor freed meanwhile: the same place means the same text. Empty texts all
// share one place and are never kept.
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
            if (entry.text.constData() == text.constData() && entry.text.size() == text.size())
                return &entry.value;
        return nullptr;
    }

    // Keeps the value in place of the oldest one.
    void keep(const QString& text, T value)
    {
        if (text.isEmpty())
            return;
        m_entries[m_next] = {text, std::move(value)};
        m_next = (m_next + 1) % N;
    }

    void clear() { m_entries = {}; }

private:
    struct Entry {
        QString text;
        T value{};
    };
    std::array<Entry, N> m_entries;
    std::size_t m_next = 0;
};
