#pragma once
// The main menu of the card browser: 29 menu panels in six frames, the card's title information
// and the guide of the card-storage folder. A click checks the panel's precondition on the card's
// databases and then asks the browser (the MenuHost) to open the panel's screen.
#include "widgets/ElidedLabel.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

class ClickPanel;
class ClsTTRTitle;
class QLabel;

// What the menu needs of the browser that hosts it.
class MenuHost {
public:
    virtual ~MenuHost() = default;
    // The opener's side of the screen protocol: hide the browser, create the screen by its form
    // name, close the databases open in the folder, then call the screen's Disp with the browser
    // and the folder, and with the mode when there is one. Returns when Disp has returned.
    virtual void OpenScreen(const QString& formName, const QString& folder, std::optional<qint32> mode) = 0;
    // Pops up the toolbar's menu of that id ("ID_OPTION") at the pointer.
    virtual void PopupMenu(const QString& id) = 0;
    // The status-bar text; "" clears it.
    virtual void SetStatusText(const QString& text) = 0;
};

class PanMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int PanelCount = 29;
    // Frame colours of the panels.
    static constexpr std::int32_t EnabledFrame = 0xFF8080;
    static constexpr std::int32_t HoverFrame = 0x8080FF;
    static constexpr std::int32_t HoverCaption = 0xFF0000;

    explicit PanMenu(MenuHost& host, QWidget* parent = nullptr);

    // The folder the menu works on (the hidden label LblMenuPath).
    QString MenuPath() const;
    void SetMenuPath(const QString& folder);

    // A card: every panel enabled, the title information shown, panel 27 only when the card
    // prints the option forms (F_OPTION_PRINT01 not 0).
    void ShowCard(const ClsTTRTitle& title);
    // The card-storage folder: its guide text, only panels 1, 6, 7, 9, 10, 11 and 25 enabled.
    void ShowCardStorage();
    // Empties the five labels of the title information.
    void ClearCardInfo();

    // The click on panel index (0 to 28; any other index does nothing).
    void sspMenu_Click(int index);
    ClickPanel* sspMenu(int index) const;
    QLabel* LblJitenDate() const { return m_info[0]; }

private:
    void buildLayout();
    void enter(int index);
    void leave(int index);
    void paintPanel(int index, bool bEnabled);
    // Checks the panel's precondition and opens its screen; false when a message refused it.
    void openPanel(int index, const QString& folder);

    MenuHost& m_host;
    std::array<ClickPanel*, PanelCount> m_panels{};
    std::array<ElidedLabel*, 5> m_info{}; // price date, office, route, works site, works number
    QWidget* m_panInfo = nullptr;
    QLabel* m_panGuide = nullptr;
    QLabel* m_lblMenuPath = nullptr;
};
