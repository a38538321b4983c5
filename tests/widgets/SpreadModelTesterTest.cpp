// The grid's model keeps the rules of Qt's item models through every change the grid makes.
#include "widgets/grid/SpreadModel.h"

#include <QAbstractItemModelTester>
#include <QTableView>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A Qt message handler is a plain function and can capture nothing, so it reaches the running
// test's list through this pointer. While it is null, collect drops what it is given.
QStringList* g_complaints = nullptr;

void collect(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (g_complaints && type != QtDebugMsg && type != QtInfoMsg)
        g_complaints->append(text);
}

} // namespace

TEST(SpreadModelTester, EveryChangeKeepsTheModelRules)
{
    // The steps share one model and run in this order, each starting from the state the last one
    // left. So "typed" first sets the kind back to Edit and clears the lock, both set by "format",
    // before it writes as the user.
    const std::pair<const char*, std::function<void(SpreadModel&)>> steps[] = {
        {"grow", [](SpreadModel& m) { m.setMaxCols(5); m.setMaxRows(6); }},
        {"write cells", [](SpreadModel& m) { m.write(SpreadBlock(2, 3), u"x"_s); m.write(SpreadBlock(1, 1, 5, 6), u"7"_s); }},
        {"write headers", [](SpreadModel& m) { m.write(SpreadBlock(3, 0), u"H"_s); m.write(SpreadBlock(0, 2), u"R"_s); }},
        {"write a whole column and row", [](SpreadModel& m) { m.write(SpreadBlock(2, -1), u"c"_s); m.write(SpreadBlock(-1, 4), u"r"_s); }},
        {"format", [](SpreadModel& m) {
             m.changeStyle(SpreadBlock(), [](SpreadCellStyle& s) { s.kind = SpreadCellKind::Check; });
             m.changeStyle(SpreadBlock(1, -1), [](SpreadCellStyle& s) { s.locked = true; });
         }},
        {"typed", [](SpreadModel& m) { m.changeStyle(SpreadBlock(), [](SpreadCellStyle& s) { s.kind = SpreadCellKind::Edit; s.locked = false; }); m.userWrite(2, 2, u"t"_s); }},
        {"hide and size", [](SpreadModel& m) { m.setColHidden(2, true); m.setRowHidden(3, true); m.setColWidth(-1, 5); m.setRowHeight(2, 20); }},
        {"insert and delete rows", [](SpreadModel& m) { m.addRows(1, 2); m.addRows(m.maxRows() + 1, 1); m.deleteRows(2, 3); m.deleteRows(m.maxRows(), 5); }},
        {"insert and delete columns", [](SpreadModel& m) { m.addCols(2, 2); m.addCols(m.maxCols() + 1, 1); m.deleteCols(1, 2); m.deleteCols(m.maxCols(), 9); }},
        {"sort", [](SpreadModel& m) { m.sortRows(SpreadBlock(), {{1, false}, {2, true}}); }},
        {"quiet then refreshed", [](SpreadModel& m) { m.setNotifying(false); m.write(SpreadBlock(1, 1), u"q"_s); m.setNotifying(true); }},
        {"shrink to nothing and grow again", [](SpreadModel& m) { m.setMaxRows(0); m.setMaxCols(0); m.setMaxCols(3); m.setMaxRows(2); m.write(SpreadBlock(), u"z"_s); }},
    };

    // The list is in place before the handler that fills it is installed, and the handler goes
    // before the list does.
    QStringList complaints;
    g_complaints = &complaints;
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    {
        // This block ends the view, the tester and the model, in that order, while collect is
        // still installed and its list still alive.
        SpreadModel model;
        // In Warning mode a broken rule becomes a warning message, which collect records, instead
        // of ending the process.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        QTableView view; // a view listening as the grid's does
        view.setModel(&model);
        for (const auto& [name, step] : steps) {
            step(model);
            EXPECT_TRUE(complaints.isEmpty()) << name << ": " << complaints.join(u'\n').toStdString();
            // Emptying the list charges each complaint to the step that caused it. Those raised
            // while the tester and view were attached show under "grow".
            complaints.clear();
        }
    }
    qInstallMessageHandler(previous);
    g_complaints = nullptr;
}
