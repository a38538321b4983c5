/*
 * Keeps the steps that can be undone and made again. Changes recorded between open() and close()
 * gather in m_open and become one step when the outermost close() comes; outside such a pair each
 * change is its own step. m_held counts, for each cell, its changes in m_done and m_undone
 * together, so takeUndo() and takeRedo() move a step between the lists without touching the
 * counts.
 */
#include "widgets/grid/SpreadUndo.h"

#include <utility>

void SpreadUndo::open()
{
    ++m_depth;
}

void SpreadUndo::close()
{
    // A close() without an open() does nothing, and a group without changes leaves no step, so the
    // redo steps survive it.
    if (m_depth > 0 && --m_depth == 0 && !m_open.isEmpty())
        push(std::exchange(m_open, {}));
}

void SpreadUndo::record(Change change)
{
    if (m_depth > 0)
        m_open.append(std::move(change));
    else
        push({std::move(change)});
}

// A new step ends what could be made again.
void SpreadUndo::push(Step step)
{
    for (const Step& undone : std::as_const(m_undone))
        hold(undone, -1);
    m_undone.clear();
    hold(step, 1);
    m_done.append(std::move(step));
    // The oldest step drops out, and its cells must be released with it.
    if (m_done.size() > kMaxSteps)
        hold(m_done.takeFirst(), -1);
}

void SpreadUndo::hold(const Step& step, int count)
{
    for (const Change& change : step) {
        int& held = m_held[key(change.col, change.row)];
        held += count;
        if (held <= 0)
            m_held.remove(key(change.col, change.row));
    }
}

void SpreadUndo::clear()
{
    m_done.clear();
    m_undone.clear();
    // m_depth stays as it is, so a group still open goes on collecting and its close() still
    // matches.
    m_open.clear();
    m_held.clear();
}

SpreadUndo::Step SpreadUndo::takeUndo()
{
    if (m_done.isEmpty())
        return {};
    m_undone.append(m_done.takeLast());
    return m_undone.last();
}

SpreadUndo::Step SpreadUndo::takeRedo()
{
    if (m_undone.isEmpty())
        return {};
    m_done.append(m_undone.takeLast());
    return m_done.last();
}
