// A full repaint of the board view, every point taken and every square composed
// anew, with the last-move marker and ten numbers, into an image of the view's
// size; beside it the floor of drawing the board picture and 361 prepared stone
// pictures into the same kind of image (pixel ratios 1 and 2). And what a user
// waits for after a click: a stone on screen, from the press through the view,
// the document and its observers, Qt's repaint of what changed and the flush of
// the window, against the same path repainting one square of a shown view. The
// window's pixel ratio is the screen's: ratio 1 runs here, ratio 2 in a second
// run of this program at scale 2 (--scale=2). After each run, the ratios; the
// program fails when one is above its goal (unless --no-goals).
#include "resources/ResourceIds.h"
#include "framework/qt/Bitmaps.h"
#include "view/KarvoView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

using CClock = std::chrono::steady_clock;
constexpr double kGoal = 3;          // a full repaint costs at most three floors
constexpr double kStoneGoal = 1.5;   // a stone on screen, against the repaint of one square
const QSize kViewSize(750, 650);     // the left pane's width; a little more than the board high
const int kRatios[] = {1, 2};
int g_nScreenRatio = 1;              // the window's, set by the scale this run has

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

void Paint(CKarvoView& view, QImage& target)
{
    QPainter painter(&target);
    view.OnDraw(&painter);
}

// Every square composed anew: the board is emptied (and painted so) between
// the repaints timed, which then put all 361 stones back.
void Repaint(benchmark::State& state, int nRatio)
{
    CFullBoard board;
    QImage target = Target(nRatio);
    Paint(board.view, target);
    for (auto _ : state) {
        state.PauseTiming();
        board.doc.GoToStart();
        Paint(board.view, target);
        board.doc.GoToEnd();
        state.ResumeTiming();
        Paint(board.view, target);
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

// The full board in a window of its own on the screen, its paints counted.
struct CShownBoard : CFullBoard
{
    struct CPaintCounter : QObject
    {
        int nPaints = 0;
        bool eventFilter(QObject*, QEvent* pEvent) override
        {
            nPaints += pEvent->type() == QEvent::Paint;
            return false;
        }
    } counter;

    CShownBoard()
    {
        view.installEventFilter(&counter);
        view.show();
        WaitForPaint();
    }

    // Lets Qt do what the event loop does after a change: the repaint of the
    // region asked for, into the window's backing store, and its flush.
    void WaitForPaint()
    {
        const int n = counter.nPaints;
        while (counter.nPaints == n)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    QPoint Centre(BoardPoint p) const
    {
        const CBoardGeometry geometry(100, 30, 30);
        const CPixelPoint at = geometry.StoneOrigin(p);
        return {at.x + geometry.Half(), at.y + geometry.Half()};
    }

    QRect SquareOf(BoardPoint p) const
    {
        const CBoardGeometry geometry(100, 30, 30);
        const CPixelPoint at = geometry.StoneOrigin(p);
        return {at.x, at.y, 2 * geometry.Half(), 2 * geometry.Half()};
    }
};

// A stone on a busy board (every point but one taken), from the press to its
// pixels in the window: the last stone is stepped back (untimed) and clicked
// again, so that the marker moves from the move before, a number comes and
// the eleventh last goes, as in a game. Both sides are timed by hand on the
// wall clock: pausing the benchmark's timers reads the process's CPU clock, a
// system call that would count on one side only.
void StoneOnScreen(benchmark::State& state)
{
    CShownBoard board;
    const BoardPoint p = board.doc.Moves().back();
    const QPointF at = board.Centre(p);
    const QPointF global = board.view.mapToGlobal(at);
    for (auto _ : state) {
        board.doc.StepBack();
        board.WaitForPaint();
        const CClock::time_point start = CClock::now();
        QMouseEvent press(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&board.view, &press);
        board.WaitForPaint();
        state.SetIterationTime(std::chrono::duration<double>(CClock::now() - start).count());
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&board.view, &release);
        if (board.doc.MoveCount() != 361)
            state.SkipWithError("the click did not place the stone");
    }
}

// The floor of a stone on screen: the same path repainting one square (away
// from the marker and the numbers), nothing changed.
void OneSquare(benchmark::State& state)
{
    CShownBoard board;
    const QRect square = board.SquareOf({10, 10});
    for (auto _ : state) {
        const CClock::time_point start = CClock::now();
        board.view.update(square);
        board.WaitForPaint();
        state.SetIterationTime(std::chrono::duration<double>(CClock::now() - start).count());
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
    bool bRepaints = false;
    for (const int nRatio : kRatios) {
        const auto* repaint = reporter.Find(Name("Repaint", nRatio));
        const auto* floor = reporter.Find(Name("Floor", nRatio));
        if (!repaint || !floor)
            continue;
        if (!std::exchange(bRepaints, true))
            std::printf("\npixel ratio  full repaint/floor, median (range) (goal at most %.0f)  repaint us\n", kGoal);
        const CSpread ratio = RatioOf(*repaint, *floor);
        std::printf("%-12d %-48s %.0f%s\n", nRatio, ratio.Text().c_str(), TimeOf(*repaint).median / 1e3,
                    ratio.median <= kGoal ? "" : " !");
        ok = ok && ratio.median <= kGoal;
    }
    const auto* stone = reporter.Find(Name("StoneOnScreen", g_nScreenRatio) + "/manual_time");
    const auto* square = reporter.Find(Name("OneSquare", g_nScreenRatio) + "/manual_time");
    if (stone && square) {
        std::printf("\npixel ratio  stone on screen/one square on screen, median (range) (goal at most %.1f)  "
                    "stone us  square us\n", kStoneGoal);
        const CSpread ratio = RatioOf(*stone, *square);
        std::printf("%-12d %-48s %.0f  %.0f%s\n", g_nScreenRatio, ratio.Text().c_str(), TimeOf(*stone).median / 1e3,
                    TimeOf(*square).median / 1e3, ratio.median <= kStoneGoal ? "" : " !");
        ok = ok && ratio.median <= kStoneGoal;
    }
    std::printf(ok ? "paint goal met\n" : "PAINT GOAL MISSED\n");
    return ok;
}

// Runs this program again for the window at pixel ratio 2; its exit status.
int RunAtScaleTwo(int argc, char** argv)
{
    std::fflush(stdout);
    std::vector<char*> args{argv[0]};
    static char scale[] = "--scale=2";
    args.push_back(scale);
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, args.data(), environ) != 0)
        return 1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const bool goals = !TakeFlag(argc, argv, "--no-goals");
    const bool bSecond = TakeFlag(argc, argv, "--scale=2");
    g_nScreenRatio = bSecond ? 2 : 1;
    // The window's pixel ratio follows the scale; the images' is their own.
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_SCALE_FACTOR", bSecond ? "2" : "1", 1);
    std::vector<char*> passed(argv, argv + argc);
    if (!goals)
        passed.push_back(const_cast<char*>("--no-goals"));
    QApplication app(argc, argv);
    if (!bSecond)
        for (const int nRatio : kRatios) {
            benchmark::RegisterBenchmark(Name("Repaint", nRatio).c_str(), Repaint, nRatio)->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(Name("Floor", nRatio).c_str(), Floor, nRatio)->Unit(benchmark::kMicrosecond);
        }
    benchmark::RegisterBenchmark(Name("StoneOnScreen", g_nScreenRatio).c_str(), StoneOnScreen)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(Name("OneSquare", g_nScreenRatio).c_str(), OneSquare)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    const int status = RunAndReport(argc, argv, goals, ReportGoals);
    if (bSecond)
        return status;
    const int second = RunAtScaleTwo(static_cast<int>(passed.size()), passed.data());
    return status ? status : second;
}
