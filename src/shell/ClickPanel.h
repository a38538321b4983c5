#pragma once
// A caption panel that acts as a button: the browser's menu panels (drawn on a rounded frame)
// and its tool panels (plain). It reports clicks and the pointer entering and leaving; the
// owner chooses the colours, which are Windows colour values 0x00BBGGRR. With hover colours set,
// an enabled panel lights up while the pointer is on it: the light follows the pointer itself,
// so it goes out on leaving, on hiding and on disabling, however the events came.
#include <QWidget>

#include <cstdint>
#include <optional>

class ClickPanel : public QWidget {
    Q_OBJECT
public:
    ClickPanel(const QString& caption, bool bRoundFrame, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    // The colours shown now (the hover colours while lit).
    std::int32_t captionColor() const;
    void setCaptionColor(std::int32_t color);
    // Fill and border of the rounded frame (the frame is drawn only when the panel has one).
    std::int32_t frameColor() const;
    void setFrameColor(std::int32_t color);
    // The colours while the pointer is on the enabled panel (the frame's unchanged without one).
    void setHoverColors(std::int32_t caption, std::optional<std::int32_t> frame = std::nullopt);
    bool isLit() const;
    // Puts the light out until the pointer enters again (after the panel's click).
    void putOut();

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
    void hideEvent(QHideEvent* event) override;

private:
    void setPointerOn(bool on);

    QString m_caption;
    bool m_roundFrame;
    std::int32_t m_captionColor = 0x000000;
    std::int32_t m_frameColor = 0xFF8080;
    std::optional<std::int32_t> m_hoverCaption;
    std::optional<std::int32_t> m_hoverFrame;
    bool m_pointerOn = false;
};
