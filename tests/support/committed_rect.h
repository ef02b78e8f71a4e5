#pragma once

// Helpers of the tests that run make as a program and in process.

#include "generate/crop_rect.h"
#include "support/files.h"

#include <QByteArray>
#include <QFile>
#include <QSize>
#include <QString>

namespace frameloom::test {

// A rectangle committed on frame of a picture of that size, at zoom 100, as
// make's --start/--end L,T,R,B@FRAME commits it.
inline CropRect Committed(int l, int t, int r, int b, int frame, const QSize& picture)
{
    CropRect c;
    c.Left = l;
    c.Top = t;
    c.Right = r;
    c.Bottom = b;
    c.Frame = frame;
    c.ImageWidth = picture.width();
    c.ImageHeight = picture.height();
    c.Marked = true;
    return c;
}

}  // namespace frameloom::test
