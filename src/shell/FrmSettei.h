#pragma once
// The print options of a card: switches and replacement titles of the title row that the
// browser, the neighbourhood screen and the reports read.
#include "shell/FrmTitle.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QRadioButton;

class FrmSettei : public CardTitleScreen {
    Q_OBJECT
public:
    explicit FrmSettei(QWidget* parent = nullptr);

    // The name of a switch by the frame or check box that shows it: "地目別の印刷物"; "" for
    // another column.
    static QString CaptionOf(const QString& column);

protected:
    void ClearInputs() override;
    void ShowTitle(const ClsTTRTitle& title) override;
    void StoreTitle(ClsTTRTitle& title) const override;

private:
    QWidget* buildBody();

    // The option groups 1 to 3, each of two buttons: 0 off / unchanged, 1 on / changed.
    std::array<QButtonGroup*, 3> m_groups{};
    std::array<TextInput*, 3> m_titles{}; // OptTextPrint02(0), (1), OptTextPrint03(0)
    std::array<QCheckBox*, 3> m_labels{}; // OptChkPrint04(0) to (2)
    // The check boxes shown clear for a stored value other than 0 and 1: saved as stored unless
    // checked.
    std::array<bool, 3> m_labelKept{};
};
