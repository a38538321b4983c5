#pragma once
// Paints grid cells by kind straight from the model's store and edits them: a line edit (with
// input-method composition) for text, number, date and time cells, a plain-text edit for
// multi-line cells, a combo box for combo cells; check boxes and buttons react to clicks. A
// number too wide for its cell shows as "###" (never cut to its last digits).
#include <QStyledItemDelegate>

class SpreadModel;

class SpreadDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    SpreadDelegate(SpreadModel* model, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The next combo editor drops its list down at once.
    void dropNextList() { m_dropNext = true; }

signals:
    // A button cell or a check box was clicked (a check box has been toggled already).
    void buttonClicked(int col, int row);
    // The arrow of a combo cell was clicked: open its editor with the list dropped down.
    void dropDownRequested(const QModelIndex& index);
    // What the user put into the cell's editor did not fit its limit and was cut.
    void limitReached(int col, int row);
    // The editor closed on a key that moves the active cell (Enter, Tab, Up, Down).
    void editorKey(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool eventFilter(QObject* object, QEvent* event) override;
    // The tip of a number cell too narrow for its number shows the whole number.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    void commitAndClose();
    bool finish(QWidget* editor, int key, Qt::KeyboardModifiers modifiers);

    SpreadModel* m_model;
    mutable bool m_dropNext = false;
};
