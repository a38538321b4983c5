#pragma once
// The screens on the card's title row (T_TITLE, F_CODE 1 of Terrion.MDB): the title screen
// FrmTitle here and the print-option screen FrmSettei. Both hold the card database open while
// they live, save the row when they close, whatever comes of it, and let the browser re-read the
// card afterwards.
#include "platform/database/Dao.h"
#include "screens/ScreenForm.h"

#include <QList>

#include <array>

class ClsTTRTitle;
class NumberInput;
class QComboBox;
class QGroupBox;
class QScrollArea;
class TextInput;

// What the two title-row screens share: the card database, the file menu and its toolbar, the
// body in a scrolling viewport, loading and saving the row.
class CardTitleScreen : public ScreenForm {
    Q_OBJECT
public:
    // Caption, card database opened shared (on a refusal the opener comes back and the screen
    // unloads), toolbar, the row loaded into the inputs, shown maximised.
    void Disp(QWidget* obFrm, const QString& szPath, qint32 mode) override;
    // A command of the menu and the toolbar, by its id; errors end in the unexpected-error box.
    void TBar_ToolClick(const QString& id);
    // Writes the inputs into the title row: an existing row keeps the columns the screen does
    // not show, a new one starts from the defaults of a new title. Raises on a database error;
    // false when the inputs were refused (the screen has said why) and nothing was written.
    bool SaveData();

protected:
    // withPrint: the file menu offers print preview and print.
    CardTitleScreen(const QString& formName, const QString& caption, bool withPrint, QWidget* parent);

    // The body of the screen, placed in the scrolling viewport.
    void setBody(QWidget* body);
    // Every input emptied (and the lists filled).
    virtual void ClearInputs() = 0;
    virtual void ShowTitle(const ClsTTRTitle& title) = 0;
    // The inputs written into the row.
    virtual void StoreTitle(ClsTTRTitle& title) const = 0;
    // Whether the inputs can be written; a refusal tells the user why and points at the input.
    virtual bool CheckInputs() { return true; }
    // Commands beyond home, exit and save; false for an id the screen does not handle.
    virtual bool HandleCommand(const QString& id);

    bool SaveOnClose() override;
    void ReleaseOnClose() override;
    bool ReloadsOpener() const override { return true; }

    dao::DatabasePtr m_db;

private:
    // The inputs emptied, then the row with F_CODE 1, or the defaults of a new title, shown.
    void loadTitle();

    QString m_caption;
    QScrollArea* m_viewport;
};

class FrmTitle : public CardTitleScreen {
    Q_OBJECT
public:
    explicit FrmTitle(QWidget* parent = nullptr);

    // The name of a number the screen enters, by its caption: "価格時点の年"; "" for another column.
    static QString CaptionOf(const QString& column);

    // The Enter key in an input: the focus moves to the next input of the list, from the last to
    // the first; an input outside the list sends it to the first. The author's address and name
    // keep it (the Enter breaks their line). Nothing while the screen is hidden.
    void EnterKey(QWidget* control);
    // The inputs in the order of the Enter key.
    const QList<QWidget*>& EnterOrder() const { return m_order; }

protected:
    void ClearInputs() override;
    void ShowTitle(const ClsTTRTitle& title) override;
    void StoreTitle(ClsTTRTitle& title) const override;
    bool CheckInputs() override;
    bool HandleCommand(const QString& id) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildBody();
    // The cover page: saved first, then printed in mode 0 (printer) or 1 (preview).
    void PrintCover(int printMode);

    std::array<TextInput*, 18> m_imTxt{}; // 0 to 5 and 8 to 17
    QComboBox* m_era;                     // Cbo(4)
    std::array<NumberInput*, 3> m_imNum{}; // ImNum(5) to (7): year, month, day
    // The date parts shown blank for a stored value no box takes: saved as stored while left blank.
    std::array<bool, 3> m_dateKept{};
    QList<QWidget*> m_order;
};
