#pragma once
// The case-number dialog: the key of one comparison case (number parts and, for published and
// base land prices, the price date), complete and not used by another case of its table. A pick
// list under the first number box, the land-use box and the era box offers their values.
#include "regions/KeyDialog.h"

#include <QList>
#include <array>

class ComparisonCaseRecord;
class NumberInput;
class QLabel;
class QListWidget;
class TextInput;

class FrmHikakuNumber : public KeyDialog {
    Q_OBJECT
public:
    // The kinds of comparison case.
    enum Kind { Kouji = 1, Kijun = 2, ToriJirei = 3, Shueki = 4 };

    explicit FrmHikakuNumber(QWidget* parent = nullptr);
    ~FrmHikakuNumber() override;

    // Shows the key of obTFmt (a case record of the kind) modally over the folder szPath. 1 when
    // OK passed the checks: F_NUMBER1, F_NUMBER2, F_NUMBER3 and F_JITEN then hold the new key;
    // 2 otherwise, the record untouched. Nothing is written to the database.
    int Disp(ComparisonCaseRecord& obTFmt, const QString& szPath, int eHikakuKbn);

    // 0 first number part, 3 era name.
    TextInput* ImTxt(int index) const;
    // 1 land-use code, 2 third number part, 4 era year, 5 month, 6 day.
    NumberInput* ImNum(int index) const;
    QListWidget* LstPick() const { return m_list; }

protected:
    bool CheckKey() override;
    QWidget* FirstFocus() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum Direction { Forward, Backward };

    void SetupNumberDialog();
    void showKey(ComparisonCaseRecord& obTFmt);
    // F_JITEN of the era boxes; "" for kinds 3 and 4, an empty era or an unknown one.
    QString priceDate() const;
    bool isDateKind() const { return m_kind == Kouji || m_kind == Kijun; }

    // The box of the focus table with that index (0 to 6), or null.
    QWidget* box(int index) const;
    int boxIndex(const QObject* watched) const;
    // Runs the Enter rule of a box: the message when its value is refused, and where the focus goes.
    QWidget* enterTarget(int index);
    QWidget* moveTarget(int index, Direction direction) const;

    // The pick list.
    void showList(int index);
    void hideList();
    bool fillList(); // False when the list could not be read
    void ListPick();
    // Takes the focus out of the list to the control; the list is hidden unless the control took it.
    void leaveList(QWidget* control);

    int m_kind = Kouji;
    QString m_table;
    QList<int> m_focusTable; // box indexes in Enter order

    QLabel* m_panTitle = nullptr;
    QLabel* m_lblNumber = nullptr;
    QLabel* m_dash = nullptr;
    QWidget* m_panJiten = nullptr;
    TextInput* m_number1 = nullptr;
    TextInput* m_era = nullptr;
    std::array<NumberInput*, 7> m_num{}; // 1, 2, 4, 5, 6 used
    std::array<QLabel*, 3> m_partCaptions{}; // over the number parts' boxes 0, 1, 2
    QListWidget* m_list = nullptr;
    int m_listOwner = -1;   // the box the list belongs to
    int m_listShown = 0;    // counts the showings of the list
};
