#pragma once
// The unified-format engine of the 2006 form: comma-separated files, names compared in upper
// case, lines of older item orders remapped under survey kind 2.
#include "import/UniFmtEngine.h"

class clsUniFmt : public UniFmtEngine {
public:
    clsUniFmt();

    inline static const QString FORMAT_VER_H16 = QStringLiteral("H16");
    inline static const QString FORMAT_VER_H11 = QStringLiteral("H11");

    std::int16_t FileReadEx(bool bSkipFlg = false) override;
    std::int16_t FileWrite(bool bNomalEnd = true) override;
    void EraseRin() override;

protected:
    int kindColumn(std::int32_t nKouki) const override;
    QString comparedName(const QString& fileName) const override { return fileName.toUpper(); }
    QString dispatchName(const QString& pattern) const override { return pattern; }
    std::int16_t place(const QList<QStringView>& items) override;
    bool placesStraight(qsizetype items) const override;
    char separator() const override { return ','; }
    std::string_view emptyTextItem() const override { return {}; }
};
