#pragma once
// The entries of the factor data of a region as the entry picker lists them: entry 1 the region,
// then the entries compared with it, numbered from 1.
#include <QString>

#include <cstdint>

class TreeChildSource {
public:
    virtual ~TreeChildSource() = default;

    virtual std::int32_t TreeCnt() const = 0;
    // The name of the entry's data kind.
    virtual QString DataKbnStringFromIndex(std::int32_t lnTBLIndex) const = 0;
    // The entry's symbol or case number.
    virtual QString FugouStringFromIndex(std::int32_t lnTBLIndex) const = 0;
};
