#pragma once
// A header of a grid pane: its thickness (the row-header width or the column-header height) is
// set by the grid so that every pane's header lines up, and its captions wrap over several lines.
#include <QHeaderView>

class SpreadHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit SpreadHeader(Qt::Orientation orientation, QWidget* parent = nullptr);

    void setThickness(int pixels);
    QSize sizeHint() const override;
    // The pixel height of a caption drawn in a section of this width.
    static int captionHeight(const QFont& font, const QString& caption, int sectionWidth);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    int m_thickness = 20;
};
