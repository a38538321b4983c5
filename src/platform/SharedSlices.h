#pragma once
// Many small lists (QString, QList of plain values) kept without an allocation each: each copy
// is put at the end of a large block and handed out as a list that shares the block's storage,
// which lives while any copy does (as does a part of a copy handed out the same way). A copy
// changes as any shared list does: it detaches first, or, once it alone holds the block, grows
// into the room after it, which no other copy uses. Each block is eight times the one before, up to
// 32 MB, so many copies take few blocks; a block of many megabytes lies on huge pages, so that
// its pages come in a few faults.
#include "platform/HugePageAllocator.h"

#include <QArrayDataPointer>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <span>
#include <type_traits>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// Item: the type the list stores (char16_t for a QString).
template <class List, class Item = typename List::value_type>
class SharedSlices {
public:
    using DataPointer = QArrayDataPointer<Item>;
    static_assert(std::is_trivially_copyable_v<Item> && std::is_constructible_v<List, DataPointer>);

    // A copy of `items`, followed by a zero item beyond its size (as a QString's text ends).
    List copy(std::span<const Item> items)
    {
        const qsizetype size = qsizetype(items.size());
        // an empty list holds no storage, as Qt's own comparisons expect (a text stays an empty, not null, text)
        if constexpr (!std::is_same_v<List, QString>)
            if (size == 0)
                return List();
        if (!m_block.d_ptr() || m_room - m_block.size < size + 1) {
            m_room = std::max<qsizetype>(m_blockBytes / qsizetype(sizeof(Item)), size + 1);
            m_block = newBlock(m_room);
            m_blockBytes = std::min(8 * m_blockBytes, kMostBlockBytes);
        }
        // The block's room past its size is used by no copy.
        DataPointer slice = m_block;
        slice.ptr = m_block.data() + m_block.size;
        std::copy(items.begin(), items.end(), slice.ptr);
        slice.ptr[size] = Item();
        slice.size = size;
        m_block.size += size + 1;
        return List(std::move(slice));
    }

    // `size` items of `whole` from `from` as a list that shares its storage, without a copy. A zero
    // item must follow them there (as it follows a copy), for a text's end.
    static List sharing(const List& whole, qsizetype from, qsizetype size)
    {
        DataPointer slice = whole.data_ptr();
        Q_ASSERT(slice.isMutable() && from >= 0 && from + size <= slice.size && slice.ptr[from + size] == Item());
        slice.ptr += from;
        slice.size = size;
        return List(std::move(slice));
    }

private:
    static constexpr qsizetype kMostBlockBytes = 32 * 1024 * 1024;
    static constexpr std::uintptr_t kHugePage = HugePageAllocator<Item>::kHugePage;

    // Room for `capacity` items. Where it spans huge pages it starts on one (the room skipped
    // before it is never touched) and asks for them, so that its pages come in a few faults.
    // Copies stop at its capacity, not in the room past it.
    static DataPointer newBlock(qsizetype capacity)
    {
        const qsizetype bytes = capacity * qsizetype(sizeof(Item));
#if defined(__linux__)
        if (bytes >= qsizetype(kHugePage)) {
            static_assert(alignof(QArrayData) % sizeof(Item) == 0, "items must tile an aligned start");
            DataPointer block(QTypedArrayData<Item>::allocate(capacity + qsizetype(kHugePage / sizeof(Item))));
            const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(block.data()) + kHugePage - 1) & ~(kHugePage - 1);
            block.ptr = reinterpret_cast<Item*>(from);
            madvise(block.data(), size_t(bytes) & ~(kHugePage - 1), MADV_HUGEPAGE);
            return block;
        }
#endif
        return DataPointer(QTypedArrayData<Item>::allocate(capacity));
    }

    DataPointer m_block;              // its size: the items handed out so far
    qsizetype m_room = 0;             // the items it hands out
    qsizetype m_blockBytes = 64 * 1024; // of the next block
};
