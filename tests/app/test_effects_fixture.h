#pragma once

// The real main window under a scripted modal seam, with list texts of the
// effect and text pages filled in when no message file lies beside the test.

#include "support/window_test.h"
#include "ui/picture_view.h"

#include <QComboBox>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace frameloom::test {

class PageWindow : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Fill(Combo(*form, "cbEffect"), 11);
        Fill(Combo(*form, "cbDither"), 9);
        Fill(Combo(*form, "cbDecColor"), 2);
        Fill(Combo(*form, "cbFEffect"), 5);
        seam->ClearHistory();
    }

    static void Fill(QComboBox* box, int count)
    {
        const QSignalBlocker block(box);
        while (box->count() < count)
            box->addItem(QString("item %1").arg(box->count()));
        box->setCurrentIndex(0);
    }

    // A colourful 24-bit frame, different for every k.
    static QImage Frame(int width, int k)
    {
        QImage frame(width, 64, QImage::Format_RGB888);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < width; ++x)
                frame.setPixel(
                    x, y,
                    qRgb((x * 255 / (width - 1) + 37 * k) % 256, (y * 4 + 23 * k) % 256, ((x ^ y) * 5 + 61 * k) % 256));
        return frame;
    }

    // n frames into the current sequence, as the generator delivers them.
    void AddFrames(int n)
    {
        const int w = form->Work().outputSequences.CurrentSize() == FrameSize::Large ? 256 : 64;
        for (int i = 0; i < n; ++i)
            form->Work().outputSequences.Current().InsertFrame(-1, Frame(w, i));
        form->Work().undo.Clear();
        form->Parts().output.UpdateFrameRange();
        form->Parts().output.ShowFrame();
        form->Work().SyncOutputState();
        form->Work().RefreshControls(kRefreshOutputChanged);
    }

    OutputSequence& Sequence() { return form->Work().outputSequences.Current(); }
};

}  // namespace frameloom::test
