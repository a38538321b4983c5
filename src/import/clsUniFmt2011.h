/*
 * Declares the engine for 2011-form lines, where the method called decides the separator:
 * FileReadEx and FileWrite take it from separator(), the two JIREI methods use a comma.
 */
#pragma once
// The unified-format engine of the 2011 form: "|"-separated files, and comma-separated JIREI files.
#include "import/UniFmtEngine.h"

class clsUniFmt2011 : public UniFmtEngine {
public:
    clsUniFmt2011();

    inline static const QString FORMAT_VER_H22 = QStringLiteral("H22");
    inline static const QString FORMAT_VER_H23KO = QStringLiteral("H23KO");

    std::int16_t FileReadEx(bool bSkipFlg = false) override;
    std::int16_t FileReadExJIREI(bool bSkipFlg = false);
    std::int16_t FileWrite(bool bNomalEnd = true) override;
    std::int16_t FileWrite_JireiH23(bool bNomalEnd = true);
    void EraseRin() override;

protected:
    int kindColumn(std::int32_t nKouki) const override;
    // Returned unchanged, which keeps the lower-case survey-kind letter that the 2006 engine's
    // upper-casing would lose.
    QString comparedName(const QString& fileName) const override { return fileName; }
    QString dispatchName(const QString& pattern) const override;
    void prepare(std::int32_t nKouki) override;
    std::int16_t place(const QList<QStringView>& items) override;
    char separator() const override { return '|'; }
    bool tintsCodedColumns() const override { return true; }
    std::string_view emptyTextItem() const override { return "\"\""; }
};
