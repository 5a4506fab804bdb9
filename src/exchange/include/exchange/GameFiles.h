#pragma once

#include "exchange/AreaCount.h"
#include "model/BoardPoint.h"

#include <string>
#include <string_view>
#include <vector>

// The files a game goes into and comes from, by the name's extension (in any case).
enum class GameFormat {
    Record,    // .krv
    Other,     // any other name: read as a record, never written
    Sgf,       // .sgf
    Text,      // .txt: the text diagram of the final position
    Picture,   // .png, .pdf: drawn by the board view, as printing writes them
};
GameFormat GameFormatOf(std::string_view strPath);

// Reads a game: an .sgf through the SGF reader, anything else as a record file.
// False with a message that names the file and the reason.
bool ReadGameFile(const std::string& strPath, std::vector<BoardPoint>& moves, std::string& strError);

// Writes a game as a record, an SGF or a text diagram, whole or not at all (an
// earlier file of that name stays as it was on a failure). False with a
// message that names the file and the reason.
bool WriteGameFile(const std::string& strPath, GameFormat format, const std::vector<BoardPoint>& moves,
                   std::string_view strVersion, std::string& strError);

// The count as --score prints it: 黑, 白 and 花, each with the total, the
// stones and the area, then the neutral points (单官).
std::string ScoreText(const CAreaCount& count);
