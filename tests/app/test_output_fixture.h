#pragma once

// The real main window under a scripted modal seam, with a catalogue whose
// texts name their own keys ("Cautions/4", "Errors/1", ...) so tests can tell
// which message was shown.

#include "support/output_fixtures.h"
#include "support/window_test.h"
#include "ui/picture_view.h"

#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace frameloom::test {

class OutputWindow : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        MessageCatalog& c = form->Work().catalog;
        NameMessagesByKey(c);
        for (size_t i = 0; i < c.saveAllTexts.size(); ++i)
            c.saveAllTexts[i] = QString("SaveAllMsg/%1").arg(i);
        c.fileTypes = {"All", "Still", "Anim", "Pair"};
        seam->ClearHistory();
    }

    // Puts n frames into the current sequence as the generator would and
    // refreshes as it does.
    void AddFrames(int n, int firstShade = 0)
    {
        const int w = form->Work().outputSequences.CurrentSize() == FrameSize::Large ? 256 : 64;
        for (int i = 0; i < n; ++i)
            form->Work().outputSequences.Current().InsertFrame(-1, Stripes(w, 64, firstShade + i));
        form->Work().undo.Clear();
        form->Parts().output.UpdateFrameRange();
        form->Parts().output.ShowFrame();
        form->Work().SyncOutputState();
        form->Work().RefreshControls(kRefreshOutputChanged);
    }

    void SetMode(WorkMode mode) { form->Work().workMode = mode; }

    // The first pixel of what a display shows; 0 when it is empty.
    static QRgb Shown(const PictureView* view) { return view->HasPicture() ? view->Picture().pixel(0, 0) : 0; }
};

}  // namespace frameloom::test
