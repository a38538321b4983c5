#pragma once
// A caption panel that acts as a button: the browser's menu panels (drawn on a rounded frame)
// and its tool panels (plain). It reports clicks and the pointer entering and leaving; the
// owner chooses the colours, which are Windows colour values 0x00BBGGRR.
#include <QWidget>

#include <cstdint>

class ClickPanel : public QWidget {
    Q_OBJECT
public:
    ClickPanel(const QString& caption, bool bRoundFrame, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    std::int32_t captionColor() const { return m_captionColor; }
    void setCaptionColor(std::int32_t color);
    // Fill and border of the rounded frame (the frame is drawn only when the panel has one).
    std::int32_t frameColor() const { return m_frameColor; }
    void setFrameColor(std::int32_t color);

    QSize sizeHint() const override;

signals:
    void clicked();
    void entered();
    void left();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_caption;
    bool m_roundFrame;
    std::int32_t m_captionColor = 0x000000;
    std::int32_t m_frameColor = 0xFF8080;
};
