/*
 * Draws a tree list that puts a guidance text in its empty viewport. setPicture stores a name and
 * requests a repaint, and paintEvent lets the base class paint before it looks the text up through
 * pictureText.
 */
#include "regions/cases/CaseListView.h"

#include "platform/Conventions.h"

#include <QPainter>

CaseListView::CaseListView(QWidget* parent) : QTreeWidget(parent) {}

QString CaseListView::pictureText(const QString& name)
{
    if (name == QLatin1String("LvwMsg1"))
        return QStringLiteral("登録されているﾃﾞｰﾀを編集する場合は") + Conventions::CrLf
               + QStringLiteral("検索文字列を入力して『検索開始』のﾎﾞﾀﾝを押して下さい。") + Conventions::CrLf
               + Conventions::CrLf + QStringLiteral("検索文字列が空の場合は全件を表示します。");
    if (name == QLatin1String("LvwMsg2"))
        return QStringLiteral("検索条件に該当するﾃﾞｰﾀはありません。");
    return QString();
}

void CaseListView::setPicture(const QString& name)
{
    m_picture = name;
    viewport()->update();
}

void CaseListView::paintEvent(QPaintEvent* event)
{
    QTreeWidget::paintEvent(event);
    // Rows win over a name that is still set, so the text is not drawn across listed items.
    if (m_picture.isEmpty() || topLevelItemCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const int margin = 12;
    painter.drawText(viewport()->rect().adjusted(margin, margin, -margin, -margin),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, pictureText(m_picture));
}
