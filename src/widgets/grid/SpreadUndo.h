#pragma once
// What the user changed in a grid, kept as steps that Ctrl+Z takes back and Ctrl+Y makes again:
// a step is all one action changed (a typed cell, a paste, a Delete). Steps hold each cell's
// content before and after; the model forgets them all when it can no longer give them back as
// they were (the program wrote a cell they hold, rows or columns moved).
#include "widgets/grid/SpreadText.h"

#include <QHash>
#include <QList>

class SpreadUndo {
public:
    struct Change {
        int col, row;
        SpreadStored before, after;
    };
    using Step = QList<Change>;

    // Changes recorded between open and close form one step; nested opens join the outer step.
    // A change recorded with no step open is a step of its own.
    void open();
    void close();
    void record(Change change);

    // Whether a kept step holds the cell.
    bool holds(int col, int row) const { return !m_held.isEmpty() && m_held.contains(key(col, row)); }
    void clear();

    // The last step done, now to be undone (empty when none); it becomes the next to redo.
    Step takeUndo();
    // The last step undone, now to be done again; it becomes the next to undo.
    Step takeRedo();

private:
    static quint64 key(int col, int row) { return (quint64(quint32(col)) << 32) | quint32(row); }
    void hold(const Step& step, int count);
    void push(Step step);

    static constexpr qsizetype kMaxSteps = 100;
    QList<Step> m_done;
    QList<Step> m_undone;
    Step m_open;
    int m_depth = 0;
    QHash<quint64, int> m_held; // cells of the kept steps, with how many steps hold each
};
