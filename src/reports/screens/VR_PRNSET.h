#pragma once
// The dialog "印刷設定" of VR_PRINT.Ini: the zoom and the X and Y shift that the print job applies
// to every page. Shown with the stored values; however it is closed, it writes the three back.
#include <QDialog>

class NumberInput;

class VR_PRNSET : public QDialog {
    Q_OBJECT
public:
    explicit VR_PRNSET(QWidget* parent = nullptr);

    // Modal until closed.
    Q_INVOKABLE void Disp();

    static constexpr double kZoomMin = 50;
    static constexpr double kZoomMax = 400;
    static constexpr double kShiftLimit = 99.9; // millimetres either way

    // 0 zoom, 1 X shift, 2 Y shift.
    NumberInput* imNumber1(int index) const { return m_boxes[index]; }

    void done(int result) override;

private:
    NumberInput* m_boxes[3];
};
