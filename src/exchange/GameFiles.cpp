#include "exchange/GameFiles.h"

#include "exchange/SgfReader.h"
#include "exchange/SgfWriter.h"
#include "exchange/TextDiagram.h"

#include "framework/core/Archive.h"
#include "framework/core/FileException.h"
#include "framework/core/ReadFile.h"
#include "framework/core/SafeSaveFile.h"
#include "framework/core/StandardTexts.h"
#include "model/KarvoDoc.h"

#include <algorithm>
#include <cctype>
#include <new>

namespace {

bool EndsWith(std::string_view strPath, std::string_view strExt)
{
    if (strPath.size() < strExt.size())
        return false;
    return std::equal(strExt.begin(), strExt.end(), strPath.end() - static_cast<std::ptrdiff_t>(strExt.size()),
                      [](char ext, char c) { return std::tolower(static_cast<unsigned char>(c)) == ext; });
}

// Messages about a file: its name, then the reason. A file error's text names
// the file already.
std::string About(const std::string& strPath, std::string_view strReason)
{
    return strPath + ": " + std::string(strReason);
}

} // namespace

GameFormat GameFormatOf(std::string_view strPath)
{
    if (EndsWith(strPath, ".sgf"))
        return GameFormat::Sgf;
    if (EndsWith(strPath, ".txt"))
        return GameFormat::Text;
    if (EndsWith(strPath, ".png") || EndsWith(strPath, ".pdf"))
        return GameFormat::Picture;
    if (EndsWith(strPath, ".krv"))
        return GameFormat::Record;
    return GameFormat::Other;
}

bool ReadGameFile(const std::string& strPath, std::vector<BoardPoint>& moves, std::string& strError)
{
    try {
        CReadFile file(strPath);
        if (GameFormatOf(strPath) == GameFormat::Sgf) {
            CSgfGame game = ReadSgf(file, SgfEntryLimit());
            if (game.refusal) {
                strError = About(strPath, game.refusal->Describe());
                return false;
            }
            moves = std::move(game.moves);
            return true;
        }
        CKarvoDoc doc;
        if (file.GetLength() > 0) {   // an empty file is an empty game, as opening takes it
            CArchive ar(file, CArchive::load);
            doc.Serialize(ar);
        }
        moves = doc.Moves();
        return true;
    } catch (const CFileException& e) {
        strError = e.GetErrorMessage();
    } catch (const CArchiveException& e) {
        strError = About(strPath, LoadString(e.MessageId()));
    } catch (const std::bad_alloc&) {
        strError = About(strPath, LoadString(AfxStr::FailedToOpenDoc));
    }
    return false;
}

bool WriteGameFile(const std::string& strPath, GameFormat format, const std::vector<BoardPoint>& moves,
                   std::string_view strVersion, std::string& strError)
{
    if (format == GameFormat::Picture) {
        strError = About(strPath, "a picture is drawn by the board view, not written here");
        return false;
    }
    if (format == GameFormat::Other) {
        strError = About(strPath, "not a kind of file Karvo writes (its name must end in .sgf, .txt, .png, .pdf or .krv)");
        return false;
    }
    try {
        CSafeSaveFile file(strPath);
        switch (format) {
        case GameFormat::Sgf:
            WriteSgf(moves, strVersion, file);
            break;
        case GameFormat::Text: {
            const std::string text = TextDiagram(FinalCells(moves), static_cast<std::int64_t>(moves.size()));
            file.Write(text.data(), text.size());
            break;
        }
        case GameFormat::Record: {
            CKarvoDoc doc;
            doc.LoadRecord(moves);
            CArchive ar(file, CArchive::store);
            doc.Serialize(ar);
            ar.Close();
            break;
        }
        case GameFormat::Picture:
        case GameFormat::Other:
            break;   // refused before the file was made
        }
        file.Commit();
        return true;
    } catch (const CFileException& e) {
        strError = e.GetErrorMessage();
    } catch (const std::bad_alloc&) {
        strError = About(strPath, LoadString(AfxStr::FailedToSaveDoc));
    }
    return false;
}

std::string ScoreText(const CAreaCount& count)
{
    static constexpr const char* kNames[] = {nullptr, "黑", "白", "花"};
    std::string text;
    for (StoneColor c = Stone::Black; c <= Stone::Third; ++c) {
        const auto i = static_cast<std::size_t>(c);
        text += std::string(kNames[i]) + ' ' + std::to_string(count.Total(c)) + ' ' + std::to_string(count.stones[i])
                + ' ' + std::to_string(count.area[i]) + '\n';
    }
    text += "单官 " + std::to_string(count.neutral) + '\n';
    return text;
}
