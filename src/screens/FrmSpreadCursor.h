#pragma once
// Sets the direction in which the Enter key moves a grid's cursor, by the grid's Enter-key action
// codes: 1 up, 2 down, 3 left, 5 to the next cell on the right (on to the next row at the end).
#include <QDialog>

#include <array>
#include <cstdint>

class QPushButton;
class QRadioButton;

class FrmSpreadCursor : public QDialog {
    Q_OBJECT
public:
    explicit FrmSpreadCursor(QWidget* parent = nullptr);
    ~FrmSpreadCursor() override;

    // Selects the direction of the code (any other code: down) and shows the dialog modally:
    // 1 after OK, 2 when cancelled or closed.
    int Disp(std::int16_t nDirect);
    // The code of the selected direction; 0 when none is selected.
    std::int16_t CursorDirect() const;

private:
    // Option buttons by index: 0 left, 1 up, 2 right, 3 down.
    std::array<QRadioButton*, 4> OptCur;
    QPushButton* CmdOK;
    QPushButton* CmdCancel;
};
