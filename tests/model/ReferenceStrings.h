#pragma once

// A plain transcription of the game's rules, kept for differential testing: a list
// of point lists walked from the head on every search, and the record replayed
// entry by entry. Slow by design; it is the yardstick, not the program.

#include "model/BoardPoint.h"

#include <array>
#include <list>
#include <string>
#include <vector>

struct CReferenceGame
{
    std::array<std::array<StoneColor, kGridSize>, kGridSize> board{};
    std::list<std::vector<BoardPoint>> strings;
    std::vector<BoardPoint> moves;
    int passCount = 0, justPassed = 0, round = 0, currentMove = 0;
    std::string lastColor;
    int lastX = 0, lastY = 0;

    CReferenceGame() { ResetBoard(); }

    void ClearBoard();
    void ResetBoard();
    void Merge(BoardPoint p);
    void Remove(BoardPoint p);
    void PlayStone(int row, int col);
    void PlayPass();
    void PlayNull();
    void StepBack();
    void StepForward();
    void GoToStart() { ResetBoard(); }
    void GoToEnd();

    // Index from the head of the first string listing p, or -1.
    int FirstListing(BoardPoint p) const;

private:
    void Record(BoardPoint p);
    void Apply(int i);
};
