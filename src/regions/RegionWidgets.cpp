#include "regions/RegionWidgets.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "platform/MessageService.h"
#include "platform/VbError.h"
#include "screens/MduMainForms.h"
#include "widgets/MousePointer.h"

#include <QFrame>
#include <QLabel>

namespace RegionWidgets {

QLabel* hintLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

QLabel* titleLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    return label;
}

void warn(const QString& text)
{
    MessageService::show(text, AppPaths::programName(), MessageIcon::Warning);
}

bool confirmed(const QString& text)
{
    return MessageService::show(text, AppPaths::programName(), MessageIcon::Question, MessageButtons::YesNo,
                                MessageAnswer::No)
           == MessageAnswer::Yes;
}

void showLoadError(const VbError& error)
{
    MessageService::show(QStringLiteral("エラー番号：") + QString::number(error.number()) + QLatin1Char(' ')
                             + error.description(),
                         AppPaths::programName(), MessageIcon::Critical);
}

void showUnexpected(const std::exception& error)
{
    MduMain::ShowErrMsg(MduMain::ErrorOf(error));
}

void moveFocus(QWidget* form, const QList<QWidget*>& focusTable, QWidget* from)
{
    if (!form->isVisible() || focusTable.isEmpty())
        return;
    const qsizetype i = focusTable.indexOf(from);
    QWidget* next = i < 0 || i == focusTable.size() - 1 ? focusTable.first() : focusTable.at(i + 1);
    MduMain::SetFocusSafe(form, next);
}

} // namespace RegionWidgets
