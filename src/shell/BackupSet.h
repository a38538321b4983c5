#pragma once
// What the backup and the restore share: the work folder, the names of a set's files and the
// "オープンエラー" box that lets the user retry a failed file step.
#include "platform/VbError.h"

#include <QString>

#include <functional>
#include <optional>

namespace BackupSet {

// The program sub-folder "RestBack", created when missing and emptied of files (not of folders).
// False when it cannot be created.
bool prepareWorkFolder();
QString workFolder();

// The set name + "." + three-digit piece number.
QString pieceName(const QString& setName, int piece);

// The path without trailing separators.
QString withoutSep(const QString& path);

// Runs the step until it succeeds (true) or the user cancels the error box it raised (false).
// The box shows the error and, when given, the archiver's report.
using Step = std::function<std::optional<VbError>()>;
bool runStep(const Step& step, const QString& archiverText = QString());

// A step copying one file over the target: "File not found" without the source, else
// "Path/File access error" when the copy fails.
bool copyStep(const QString& source, const QString& target);

} // namespace BackupSet
