#pragma once
// A one-line label whose width follows its layout, never its text: it shows as much of its text
// as the width holds, ending in "…" when cut, and then has the whole text as its tooltip.
#include <QLabel>

class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QString fullText() const { return m_full; }
    void setFullText(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString m_full;
};
