#pragma once
// A red note under a grid: as tall as its lines at the width it has, two lines at the least and
// six at the most; a longer note scrolls. It hides while empty and keeps its place, so the grid
// does not move when the note comes or goes. The whole note is also its tool tip.
#include <QScrollArea>

class QLabel;

class NoteArea : public QScrollArea {
    Q_OBJECT
public:
    // The label holding the text is named `labelName`.
    NoteArea(const QString& labelName, QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }
    void setText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int heightFor(int width) const;

    QLabel* m_label;
};
