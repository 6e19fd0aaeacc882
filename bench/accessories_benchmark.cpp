// accessories_benchmark [Google Benchmark options]
//
// The water banner of the About box: one wave step plus one frame on the 350 x 60 banner (each
// timer tick does exactly that), and each half on its own. The postal code lookup: one change of
// the value box on the table a new database ships with, from the keystroke until the list, the
// result fields and the window have been painted.
#include "BenchRunner.h"
#include "TDBGrid3D.h"
#include "TDM.h"
#include "TWaterEffect.h"
#include "TfrmZip.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace zanvoro;

namespace {

// The least of the repetitions' times: the run that other programs on the machine disturbed least.
double least(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

QImage banner() {
    return QImage(QStringLiteral(":/pictures/banner_about.jpg")).convertToFormat(QImage::Format_BGR888);
}

// A surface that is moving everywhere: drops like those of the About box, spread for a while.
void stir(TWaterEffect& water) {
    for (int tick = 0; tick < 200; ++tick) {
        if (tick % 4 == 0)
            water.AddDrop(-1, -1, 1, 300);
        water.Propagate();
    }
}

void WaterFrame(benchmark::State& state) {
    const QImage source = banner();
    QImage target;
    TWaterEffect water;
    water.Resize(source.width(), source.height());
    stir(water);
    int tick = 0;
    for (auto _ : state) {
        if (++tick % 8 == 0) // one random drop in eight ticks, as in the box
            water.AddDrop(-1, -1, 1, 300);
        water.Animate(source, target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["cells"] = source.width() * source.height();
}
BENCHMARK(WaterFrame)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", least);

void WaterPropagate(benchmark::State& state) {
    TWaterEffect water;
    water.Resize(350, 60);
    stir(water);
    for (auto _ : state) {
        water.Propagate();
        benchmark::DoNotOptimize(water.heightAt(175, 30));
    }
}
BENCHMARK(WaterPropagate)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", least);

void WaterRefract(benchmark::State& state) {
    const QImage source = banner();
    QImage target;
    TWaterEffect water;
    water.Resize(source.width(), source.height());
    stir(water);
    for (auto _ : state) {
        water.Refract(source, target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(WaterRefract)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", least);

// Keystrokes in the lookup: the column, the value before and the value typed.
struct Keystroke {
    const char* name;
    const char* column;
    const char* before;
    const char* after;
};
const Keystroke kKeystrokes[] = {
    {"region 杭", "地区名称", "", "杭"},           {"region 杭州", "地区名称", "杭", "杭州"},
    {"province 浙江", "所属", "浙", "浙江"},       {"postal 3100", "邮政编码", "310", "3100"},
    {"area code 0571", "电话号码", "057", "0571"}, {"emptied, every row", "地区名称", "杭", ""},
    {"nothing found", "地区名称", "", "qq"},
};

void LookupKeystroke(benchmark::State& state) {
    const Keystroke& key = kKeystrokes[state.range(0)];
    state.SetLabel(key.name);
    const QTemporaryDir folder;
    TDM dm(folder.path());
    dm.DataModuleCreate();
    TfrmZip lookup(dm);
    lookup.show();
    QApplication::processEvents();
    lookup.findChild<QComboBox*>(QStringLiteral("cbbKey"))->setCurrentText(QString::fromUtf8(key.column));
    auto* value = lookup.findChild<QLineEdit*>(QStringLiteral("edtKey"));
    const QAbstractItemModel* list = lookup.findChild<TDBGrid3D*>(QStringLiteral("DBG3D1"))->model();
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        value->setText(QString::fromUtf8(key.before));
        QApplication::processEvents();
        state.ResumeTiming();
        value->setText(QString::fromUtf8(key.after));
        QApplication::processEvents(); // the window is painted
        rows = list->rowCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(LookupKeystroke)
    ->DenseRange(0, std::size(kKeystrokes) - 1)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", least);

} // namespace

int main(int argc, char** argv) {
    // The options are the benchmark library's own.
    const bench::BenchRunner runner(argc, argv, bench::BenchRunner::Application::Widgets);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    return runner.run([] {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    });
}
