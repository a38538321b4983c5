#pragma once
// What the card browser's sources share about its folder tree: node keys (folder paths), folder
// comparison and the browser's warning box.
#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"

#include <QTreeWidgetItem>

namespace BrowserTree {

using Conventions::CrLf;
inline const QString kRootMissing = QStringLiteral("設定されていたﾙｰﾄﾌｫﾙﾀﾞが存在しません。設定しなおしてください。");

inline void warn(const QString& text)
{
    MessageService::show(text, AppPaths::programName(), MessageIcon::Warning);
}

// A node's folder path.
inline QString keyOf(const QTreeWidgetItem* node)
{
    return node->data(0, Qt::UserRole).toString();
}

// The same folder, a trailing separator and case ignored.
inline bool sameFolder(const QString& a, const QString& b)
{
    return MduMain::SameText(MduMain::AddPathSep(a), MduMain::AddPathSep(b));
}

inline bool isCardStorage(const QTreeWidgetItem* node)
{
    return node && sameFolder(keyOf(node), MduValmora::GetCardFolder());
}

} // namespace BrowserTree
