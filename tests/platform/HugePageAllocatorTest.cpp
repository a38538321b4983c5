#include "platform/HugePageAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// An array keeps its items as it grows from bytes to megabytes; once it takes a huge page or
// more it starts on one.
TEST(HugePageAllocator, LargeArraysStartOnAHugePage)
{
    constexpr std::size_t hugePage = HugePageAllocator<int>::kHugePage;
    std::vector<std::int32_t, HugePageAllocator<std::int32_t>> numbers;
    int aligned = 0;
    for (std::int32_t i = 0; i < 3'000'000; ++i) {
        const std::size_t capacity = numbers.capacity();
        numbers.push_back(i);
        if (numbers.capacity() != capacity && numbers.capacity() * sizeof(std::int32_t) >= hugePage) {
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(numbers.data()) % hugePage, 0u) << numbers.capacity();
            ++aligned;
        }
    }
    EXPECT_GE(aligned, 2);
    for (std::int32_t i = 0; i < 3'000'000; i += 4999)
        ASSERT_EQ(numbers[size_t(i)], i);
    numbers.resize(10);
    numbers.shrink_to_fit();
    EXPECT_EQ(numbers.back(), 9);
}
