#pragma once
// File names of the 2011 unified form. They carry a survey-kind letter and are held once for
// the whole program: every 2011 engine's InitClass sets them for its kind.
#include <QString>
#include <cstdint>

namespace mdlUniFmt2011 {

// "c" for kind 1, "k" for kind 2, "l" for kinds 3 and 4, empty for any other kind.
QString KindLetter(std::int32_t nKouki);
void SetFileNames(std::int32_t nKouki);
// A name pattern with "{x}" completed by the letter of the latest SetFileNames.
QString FileName(const QString& pattern);
// Whether FileName(pattern) gives `name`, without making the name.
bool IsFileName(QStringView pattern, QStringView name);

} // namespace mdlUniFmt2011
