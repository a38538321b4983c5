// Aim: the grid control fills and scrolls a large sheet about as fast as Qt's stock table, so a
// screen of thousands of rows stays responsive.
// Work: a 5,000 x 30 grid of number cells filled through ClaSpread (redraw on and off) and
// paged through top to bottom (scroll one page, render).
// Baseline: the same values in a QStandardItemModel filled before a QTableView is attached (the
// stock model's fastest way in), then shown; beside it a plain QAbstractTableModel over a vector
// of the same values, the least any model does. Paging: the same view over the stock model.
#include "screens/ClaSpread.h"

#include "QtBenchMain.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {
constexpr int kRows = 5000;
constexpr int kCols = 30;
const QSize kSize(1280, 800);

double cellValue(int col, int row)
{
    return row * 1000.0 + col + 0.25;
}

// Screens switch redraw off while they load a grid; the second run leaves it on.
void fillSpread(SpreadGrid& grid, bool redrawOff)
{
    ClaSpread spd;
    spd.StartObject(&grid);
    if (redrawOff)
        grid.setRedraw(false);
    grid.setMaxCols(kCols);
    for (int c = 1; c <= kCols; ++c)
        spd.SetupCellTypeFloat(c, -1, 1, QStringLiteral("9999999999.99"), QStringLiteral("-9999999999.99"), 2, false, true,
                              NumberUnit::Count);
    grid.setMaxRows(kRows);
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c)
            spd.CellValue(c, r, cellValue(c, r));
    }
    grid.setRedraw(true);
}

// The plain view gets the grid's font and cell sizes, so that a page holds as many cells.
void matchGrid(QTableView& view)
{
    SpreadGrid grid;
    grid.setMaxCols(1);
    grid.setMaxRows(1);
    view.setFont(grid.font());
    auto* cells = qobject_cast<QTableView*>(grid.viewOf(1, 1));
    view.horizontalHeader()->setDefaultSectionSize(cells->columnWidth(0));
    view.verticalHeader()->setDefaultSectionSize(cells->rowHeight(0));
    view.verticalHeader()->setMinimumSectionSize(1);
}

void fillStandard(QStandardItemModel& model)
{
    model.setColumnCount(kCols);
    model.setRowCount(kRows);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            auto* item = new QStandardItem;
            item->setData(cellValue(c + 1, r + 1), Qt::DisplayRole);
            model.setItem(r, c, item);
        }
    }
}

void SpreadFill(benchmark::State& state)
{
    for (auto _ : state) {
        SpreadGrid grid;
        grid.resize(kSize);
        grid.show();
        fillSpread(grid, state.range(0) != 0);
        QApplication::processEvents();
    }
}

// The values by row and column, shown as numbers with two decimals.
class PlainModel : public QAbstractTableModel {
public:
    void fill()
    {
        m_values.resize(size_t(kRows) * kCols);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                m_values[size_t(r) * kCols + size_t(c)] = cellValue(c + 1, r + 1);
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kRows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kCols; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return QString::number(m_values[size_t(index.row()) * kCols + size_t(index.column())], 'f', 2);
    }

private:
    std::vector<double> m_values;
};

// Fills the model, then attaches and shows the view.
template <class Model, class Fill>
void fillThenShow(benchmark::State& state, Fill fill)
{
    for (auto _ : state) {
        Model model;
        fill(model);
        QTableView view;
        matchGrid(view);
        view.resize(kSize);
        view.setModel(&model);
        view.show();
        QApplication::processEvents();
    }
}

void StandardFill(benchmark::State& state) { fillThenShow<QStandardItemModel>(state, fillStandard); }
void PlainModelFill(benchmark::State& state) { fillThenShow<PlainModel>(state, [](PlainModel& m) { m.fill(); }); }

// One page step: scroll by a page (back to the top after the bottom) and render the widget.
void page(benchmark::State& state, QWidget& widget, QScrollBar* bar)
{
    widget.grab(); // settle the layout first
    std::vector<double> times;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        benchmark::DoNotOptimize(widget.grab());
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p95_ms"] = times[times.size() * 95 / 100];
    state.counters["slowest_ms"] = times.back();
}

void SpreadPage(benchmark::State& state)
{
    SpreadGrid grid;
    grid.resize(kSize);
    grid.show();
    fillSpread(grid, true);
    QScrollBar* bar = nullptr; // the grid's own bar, beside its panes
    for (QScrollBar* candidate : grid.findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly)) {
        if (candidate->orientation() == Qt::Vertical)
            bar = candidate;
    }
    page(state, grid, bar);
}

void StandardPage(benchmark::State& state)
{
    QStandardItemModel model;
    fillStandard(model);
    QTableView view;
    matchGrid(view);
    view.resize(kSize);
    view.setModel(&model);
    view.show();
    page(state, view, view.verticalScrollBar());
}

} // namespace

BENCHMARK(SpreadFill)->Arg(1)->Arg(0)->ArgName("redrawOff")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(StandardFill)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlainModelFill)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SpreadPage)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(StandardPage)->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
