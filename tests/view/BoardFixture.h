#pragma once

#include "view/KarvoView.h"

#include <QImage>

#include <initializer_list>

// A new game shown by a board view of a known size, larger than the board picture.
struct CBoardFixture
{
    static constexpr CBoardGeometry kGeometry{100, 30, 30};

    CKarvoDoc doc;   // outlives the view
    CKarvoView view;

    explicit CBoardFixture(QSize size = {800, 700})
    {
        doc.OnNewDocument();
        view.SetDocument(&doc);
        view.resize(size);
    }

    void Play(std::initializer_list<BoardPoint> points)
    {
        for (BoardPoint p : points)
            doc.PlayStone(p.row, p.col);
    }

    QImage Render() { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Pixel of the intersection (r, c), shifted by (dx, dy).
    static QPoint At(BoardPoint p, int dx = 0, int dy = 0)
    {
        return {kGeometry.LineX(p.col) + dx, kGeometry.LineY(p.row) + dy};
    }
};
