#pragma once
// What the fuzz targets share: a scratch folder per process and files written into it.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace FuzzSupport {

// A fresh folder for this process, removed at exit.
const QString& scratch();
// Writes the bytes to a file in the scratch folder and returns its path.
QString writeFile(const QString& name, const uint8_t* data, size_t size);
QByteArray readFile(const QString& path);

} // namespace FuzzSupport
