// A repaint of the board view, every point taken (its squares composed by the
// first paint and reused after), with the last-move marker and ten numbers,
// into an image of the view's size; beside it the floor of drawing the board
// picture and 361 prepared stone pictures into the same kind of image. And a
// stone on screen (the move, what it changed, the repaint of that) against the
// repaint of one square. Both at pixel ratios 1 and 2. After the run, the
// ratios; the program fails when one is above its goal (unless --no-goals).
#include "resources/ResourceIds.h"
#include "framework/qt/Bitmaps.h"
#include "view/KarvoView.h"

#include <QApplication>
#include <QPainter>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr double kGoal = 3;          // a repaint costs at most three floors
constexpr double kStoneGoal = 1.5;   // a stone on screen, against the repaint of one square
const QSize kViewSize(750, 650);     // the left pane's width; a little more than the board high
const int kRatios[] = {1, 2};

QImage Target(int nRatio)
{
    QImage image(kViewSize * nRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(nRatio);
    image.fill(Qt::white);
    return image;
}

// A document with a stone on every point: 361 moves, the last one marked, ten numbered.
struct CFullBoard
{
    CKarvoDoc doc;
    CKarvoView view;

    CFullBoard()
    {
        doc.OnNewDocument();
        for (int r = kBoardFirst; r <= kBoardLast; ++r)
            for (int c = kBoardFirst; c <= kBoardLast; ++c)
                doc.PlayStone(r, c);
        view.SetDocument(&doc);
        view.resize(kViewSize);
    }
};

void Repaint(benchmark::State& state, int nRatio)
{
    CFullBoard board;
    QImage target = Target(nRatio);
    for (auto _ : state) {
        QPainter painter(&target);
        board.view.OnDraw(&painter);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}

// The region of one stone square.
QRegion SquareOf(BoardPoint p)
{
    const CBoardGeometry geometry(100, 30, 30);
    const CPixelPoint at = geometry.StoneOrigin(p);
    return QRegion(at.x, at.y, 2 * geometry.Half(), 2 * geometry.Half());
}

// A stone on a busy board (every point but one taken), from the click to its
// pixels: the move, what it changed, and the repaint of that.
void StoneOnScreen(benchmark::State& state, int nRatio)
{
    CFullBoard board;
    QImage target = Target(nRatio);
    {
        QPainter painter(&target);
        board.view.OnDraw(&painter);
    }
    const BoardPoint p{10, 10};
    for (auto _ : state) {
        state.PauseTiming();
        board.doc.RemoveStringAt(p);
        {
            QPainter painter(&target);
            painter.setClipRegion(board.view.TakeChangedRegion());
            board.view.OnDraw(&painter);
        }
        state.ResumeTiming();
        board.doc.PlayStone(p.row, p.col);
        QPainter painter(&target);
        painter.setClipRegion(board.view.TakeChangedRegion());
        board.view.OnDraw(&painter);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}

// The floor of a stone on screen: the repaint of one square, nothing changed.
void OneSquare(benchmark::State& state, int nRatio)
{
    CFullBoard board;
    QImage target = Target(nRatio);
    const QRegion square = SquareOf({10, 10});
    for (auto _ : state) {
        QPainter painter(&target);
        painter.setClipRegion(square);
        board.view.OnDraw(&painter);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}

void Floor(benchmark::State& state, int nRatio)
{
    const CBoardGeometry geometry(100, 30, 30);
    const QImage boardPicture = LoadBitmap(Res::BmpBoard, nRatio);
    const QImage stones[] = {LoadBitmap(Res::BmpBlack, nRatio), LoadBitmap(Res::BmpWhite, nRatio),
                             LoadBitmap(Res::BmpThird, nRatio)};
    QImage target = Target(nRatio);
    for (auto _ : state) {
        QPainter painter(&target);
        const CPixelPoint origin = geometry.BoardOrigin();
        painter.drawImage(QPoint(origin.x, origin.y), boardPicture);
        for (int r = kBoardFirst; r <= kBoardLast; ++r)
            for (int c = kBoardFirst; c <= kBoardLast; ++c) {
                const CPixelPoint at = geometry.StoneOrigin({r, c});
                painter.drawImage(QPoint(at.x, at.y), stones[(r + c) % 3]);
            }
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}

std::string Name(const char* what, int nRatio)
{
    return std::string(what) + "/ratio:" + std::to_string(nRatio);
}

// Prints the ratios; false when one misses the goal.
bool ReportGoals(const CTimesReporter& reporter)
{
    bool ok = true;
    std::printf("\npixel ratio  repaint/floor, median (range) (goal at most %.0f)  repaint us\n", kGoal);
    for (const int nRatio : kRatios) {
        const auto* repaint = reporter.Find(Name("Repaint", nRatio));
        const auto* floor = reporter.Find(Name("Floor", nRatio));
        if (!repaint || !floor)
            continue;
        const CSpread ratio = RatioOf(*repaint, *floor);
        std::printf("%-12d %-48s %.0f\n", nRatio, ratio.Text().c_str(), TimeOf(*repaint).median / 1e3);
        ok = ok && ratio.median <= kGoal;
    }
    std::printf("\npixel ratio  stone on screen/one square, median (range) (goal at most %.1f)  stone us\n", kStoneGoal);
    for (const int nRatio : kRatios) {
        const auto* stone = reporter.Find(Name("StoneOnScreen", nRatio));
        const auto* square = reporter.Find(Name("OneSquare", nRatio));
        if (!stone || !square)
            continue;
        const CSpread ratio = RatioOf(*stone, *square);
        std::printf("%-12d %-48s %.0f%s\n", nRatio, ratio.Text().c_str(), TimeOf(*stone).median / 1e3,
                    ratio.median <= kStoneGoal ? "" : " !");
        ok = ok && ratio.median <= kStoneGoal;
    }
    std::printf(ok ? "paint goal met\n" : "PAINT GOAL MISSED\n");
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    const bool goals = !TakeFlag(argc, argv, "--no-goals");
    // The pixel ratio comes from the images painted on, not from the screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_SCALE_FACTOR", "1", 1);
    QApplication app(argc, argv);
    for (const int nRatio : kRatios) {
        benchmark::RegisterBenchmark(Name("Repaint", nRatio).c_str(), Repaint, nRatio)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(Name("Floor", nRatio).c_str(), Floor, nRatio)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(Name("StoneOnScreen", nRatio).c_str(), StoneOnScreen, nRatio)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(Name("OneSquare", nRatio).c_str(), OneSquare, nRatio)->Unit(benchmark::kMicrosecond);
    }
    return RunAndReport(argc, argv, goals, ReportGoals);
}
