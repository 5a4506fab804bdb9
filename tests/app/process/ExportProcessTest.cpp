// --export and --score as users run them: the program as its own process, with
// no display at all.
#include "exchange/ExchangeFixtures.h"
#include "exchange/SgfReader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

class ExportProcessTest : public ::testing::Test
{
protected:
    ExportProcessTest()
    {
        for (const char* szVar : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString strDir = m_dir.filePath(QString::fromLatin1(szVar).toLower());
            QDir().mkpath(strDir);
            QFile::setPermissions(strDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            m_env.insert(szVar, strDir);
        }
        m_env.insert("XDG_DATA_DIRS", m_dir.filePath("system"));
        m_env.remove("DISPLAY");
        m_env.remove("WAYLAND_DISPLAY");
        m_env.remove("QT_QPA_PLATFORM");
        // Under the leak checker, its list of suppressions used is no message of ours.
        if (m_env.contains("LSAN_OPTIONS"))
            m_env.insert("LSAN_OPTIONS", m_env.value("LSAN_OPTIONS") + ":print_suppressions=0");
    }

    struct CRun
    {
        int nExit = -1;
        QByteArray out;
        QByteArray err;
    };
    CRun Run(const QStringList& args)
    {
        QProcess process;
        process.setProcessEnvironment(m_env);
        process.start(KARVO_PROGRAM, args);
        CRun run;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "still running: " << args.join(' ').toStdString();
            return run;
        }
        run.nExit = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = process.readAllStandardOutput();
        run.err = process.readAllStandardError();
        return run;
    }
    QString Path(const char* szName) const { return m_dir.filePath(QString::fromUtf8(szName)); }
    static QByteArray Read(const QString& strPath)
    {
        QFile file(strPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void Write(const QString& strPath, const QByteArray& bytes)
    {
        QFile file(strPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    static QByteArray RecordFile(const std::vector<BoardPoint>& moves)
    {
        QByteArray bytes;
        const auto put32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                bytes.append(static_cast<char>(v >> (8 * i)));
        };
        bytes.append(static_cast<char>(moves.size() & 0xFF)).append(static_cast<char>(moves.size() >> 8));
        for (BoardPoint p : moves) {
            put32(static_cast<std::uint32_t>(p.row));
            put32(static_cast<std::uint32_t>(p.col));
        }
        return bytes;
    }

    QTemporaryDir m_dir;
    QProcessEnvironment m_env = QProcessEnvironment::systemEnvironment();
};

// The game of more than 60 moves, with passes, null moves and both names of
// the third colour: out as SGF, back as the same record file.
TEST_F(ExportProcessTest, AGameGoesOutAsSgfAndComesBackAsTheSameBytes)
{
    std::vector<BoardPoint> moves = LongGame(84);
    moves.push_back({0, 0});   // a file cut short leaves such entries
    const QByteArray record = RecordFile(moves);
    Write(Path("g.krv"), record);

    CRun run = Run({"--export", Path("g.krv"), Path("g.sgf")});
    ASSERT_EQ(run.nExit, 0) << run.err.toStdString();
    const QByteArray sgf = Read(Path("g.sgf"));
    EXPECT_TRUE(sgf.startsWith("(;FF[4]GM[1]SZ[19]CA[UTF-8]AP[Karvo:"));
    EXPECT_TRUE(sgf.contains("N[花63]") && sgf.contains("N[华67]") && sgf.contains("KRV[0,0]"));
    EXPECT_EQ(ReadSgf(sgf.constData(), static_cast<std::size_t>(sgf.size()), 1 << 20).moves, moves);

    run = Run({"--export", Path("g.sgf"), Path("back.krv")});
    ASSERT_EQ(run.nExit, 0) << run.err.toStdString();
    EXPECT_EQ(Read(Path("back.krv")), record);

    // The text diagram of the end: 19 rows, then the move and the coming colours.
    run = Run({"--export", Path("g.sgf"), Path("g.TXT")});
    ASSERT_EQ(run.nExit, 0) << run.err.toStdString();
    const QList<QByteArray> lines = Read(Path("g.TXT")).split('\n');
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines[19], QByteArray("85 白 花 黑 白"));
    EXPECT_EQ(lines[20], QByteArray());
}

TEST_F(ExportProcessTest, TheScoreOfTheFinalPosition)
{
    // Black walls the top-left corner in; white and the third colour share the rest.
    std::vector<BoardPoint> moves{{1, 2}, {10, 10}, {2, 1}, {10, 12}};
    moves.resize(62, PassPoint);
    moves.push_back({19, 19});   // move 63, the third colour
    Write(Path("g.krv"), RecordFile(moves));
    const CRun run = Run({"--score", Path("g.krv")});
    ASSERT_EQ(run.nExit, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QByteArray("黑 3 2 1\n白 2 2 0\n花 1 1 0\n单官 355\n"));
}

// A failure names the file and the reason, exits 1 and leaves OUT as it was.
TEST_F(ExportProcessTest, FailuresNameTheFileAndLeaveTheOutputAlone)
{
    Write(Path("handicap.sgf"), "(;GM[1]SZ[19]\n;B[pd];W[dp]\n;AB[dd])");
    Write(Path("g.krv"), RecordFile({{4, 4}}));
    for (const char* szOut : {"old.krv", "old.sgf", "old.txt", "old.png", "old.pdf"}) {
        SCOPED_TRACE(szOut);
        Write(Path(szOut), "old");
        CRun run = Run({"--export", Path("handicap.sgf"), Path(szOut)});
        EXPECT_EQ(run.nExit, 1);
        EXPECT_TRUE(run.err.contains(Path("handicap.sgf").toUtf8() + ": node 3: setup stones (AB)")) << run.err.toStdString();
        EXPECT_EQ(Read(Path(szOut)), QByteArray("old"));

        run = Run({"--export", Path("missing.krv"), Path(szOut)});
        EXPECT_EQ(run.nExit, 1);
        EXPECT_TRUE(run.err.contains(Path("missing.krv").toUtf8())) << run.err.toStdString();
        EXPECT_EQ(Read(Path(szOut)), QByteArray("old"));
    }
    const QString strNoFolder = Path("no folder/g.sgf");
    const CRun run = Run({"--export", Path("g.krv"), strNoFolder});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(run.err.contains(strNoFolder.toUtf8())) << run.err.toStdString();
    // A name that says no format Karvo writes is refused, not written as a record.
    Write(Path("g.jpg"), "old");
    const CRun jpg = Run({"--export", Path("g.krv"), Path("g.jpg")});
    EXPECT_EQ(jpg.nExit, 1);
    EXPECT_TRUE(jpg.err.contains(Path("g.jpg").toUtf8() + ": not a kind of file Karvo writes")) << jpg.err.toStdString();
    EXPECT_EQ(Read(Path("g.jpg")), QByteArray("old"));
    EXPECT_EQ(Run({"--export", Path("g.krv")}).nExit, 1);
    EXPECT_EQ(Run({"--score"}).nExit, 1);
}

// Outputs a user may name by mistake: a folder, the game itself (by its name,
// a link or a second hard link; another program's SGF written over in Karvo's
// form would lose what that form does not keep), a folder not open to writing.
TEST_F(ExportProcessTest, OutputsThatCannotBeWrittenAreRefusedWhole)
{
    const QByteArray game = "(;GM[1]SZ[19]C[a comment Karvo does not keep];B[pd];W[dp])";
    Write(Path("g.sgf"), game);
    ASSERT_TRUE(QFile::link(Path("g.sgf"), Path("link.sgf")));
    ASSERT_EQ(::link(Path("g.sgf").toLocal8Bit().constData(), Path("hard.sgf").toLocal8Bit().constData()), 0);
    for (const char* szOut : {"g.sgf", "link.sgf", "hard.sgf", "./g.sgf"}) {
        SCOPED_TRACE(szOut);
        const QString strOut = szOut[0] == '.' ? m_dir.path() + "/./g.sgf" : Path(szOut);
        const CRun run = Run({"--export", Path("g.sgf"), strOut});
        EXPECT_EQ(run.nExit, 1);
        EXPECT_TRUE(run.err.contains(strOut.toUtf8() + ": the same file as the game read")) << run.err.toStdString();
        EXPECT_EQ(Read(Path("g.sgf")), game);
    }

    for (const char* szOut : {"folder.sgf", "folder.txt", "folder.krv", "folder.png", "folder.pdf"}) {
        SCOPED_TRACE(szOut);
        ASSERT_TRUE(QDir().mkpath(Path(szOut) + "/inside"));
        const CRun run = Run({"--export", Path("g.sgf"), Path(szOut)});
        EXPECT_EQ(run.nExit, 1);
        EXPECT_TRUE(run.err.contains(Path(szOut).toUtf8())) << run.err.toStdString();
        EXPECT_EQ(QDir(Path(szOut)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{"inside"});
    }

    if (geteuid() == 0)
        return;   // the superuser writes in any folder
    ASSERT_TRUE(QDir().mkpath(Path("closed")));
    ASSERT_TRUE(QFile::setPermissions(Path("closed"), QFile::ReadOwner | QFile::ExeOwner));
    for (const char* szOut : {"closed/g.sgf", "closed/g.txt", "closed/g.krv", "closed/g.png", "closed/g.pdf"}) {
        SCOPED_TRACE(szOut);
        const CRun run = Run({"--export", Path("g.sgf"), Path(szOut)});
        EXPECT_EQ(run.nExit, 1);
        EXPECT_TRUE(run.err.contains(Path(szOut).toUtf8())) << run.err.toStdString();
    }
    EXPECT_TRUE(QDir(Path("closed")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST_F(ExportProcessTest, PicturesAreDrawnWithoutADisplay)
{
    Write(Path("g.sgf"), "(;GM[1];B[pd];W[dp];B[])");
    // Silent when all went well: nothing of the platform's on the error stream.
    CRun run = Run({"--export", Path("g.sgf"), Path("g.png")});
    ASSERT_EQ(run.nExit, 0) << run.err.toStdString();
    EXPECT_TRUE(Read(Path("g.png")).startsWith("\x89PNG\r\n\x1a\n"));
    EXPECT_EQ(run.err.toStdString(), "");
    run = Run({"--export", Path("g.sgf"), Path("g.pdf")});
    ASSERT_EQ(run.nExit, 0) << run.err.toStdString();
    EXPECT_TRUE(Read(Path("g.pdf")).startsWith("%PDF-"));
    EXPECT_EQ(run.err.toStdString(), "");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);   // no temporary file left
}

} // namespace
