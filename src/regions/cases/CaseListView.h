#pragma once
// The case list of the comparison-case screen. While it holds no items it shows a picture in
// place of them: "LvwMsg1" (how to list the stored cases) or "LvwMsg2" (the search found none),
// drawn here as a short guidance text.
#include <QTreeWidget>

class CaseListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit CaseListView(QWidget* parent = nullptr);

    // The picture by its name; "" removes it.
    void setPicture(const QString& name);
    QString picture() const { return m_picture; }
    // The text a picture shows; "" for an unknown name.
    static QString pictureText(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_picture;
};
