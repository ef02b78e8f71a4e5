#pragma once

// The real main window in movie mode with sources imported through the
// scripted seam, and a catalogue whose texts name their keys.

#include "generate/crop_to_picture.h"
#include "generate/random_source.h"
#include "support/source_fixtures.h"
#include "support/window_test.h"
#include "ui/picture_button.h"
#include "ui/picture_view.h"
#include "ui/up_down.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace frameloom::test {

class GenerateWindow : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        MessageCatalog& c = form->Work().catalog;
        NameMessagesByKey(c);
        c.startPosQuestion = "Caption/StartPos";
        c.endPosQuestion = "Caption/EndPos";
        UseShippedZoomList();
        form->Parts().sourceCommands.SetImportClock(&clock);
        form->Parts().create.SetDissolveRandom(std::make_unique<SeededRandom>(9));
        seam->ClearHistory();
    }

    // Movie mode with these sources imported.
    void ImportMovie(const QStringList& files)
    {
        seam->QueueOpenFiles(files);
        Button(*form, "abbInPic")->click();
        ASSERT_EQ(form->Work().workMode, WorkMode::Movie);
        ASSERT_GT(form->Work().sources.TotalFrames(), 0);
        seam->ClearHistory();
    }
    // Still mode with these pictures imported.
    void ImportStills(const QStringList& files)
    {
        seam->QueueOpenFiles(files);
        Button(*form, "PictBtn")->click();
        ASSERT_EQ(form->Work().workMode, WorkMode::Still);
        ASSERT_EQ(form->Work().sources.TotalFrames(), files.size());
        seam->ClearHistory();
    }
    // A picture no other test picture equals: each pixel's colour from its
    // place and the seed.
    QString Picture(const QString& name, int w, int h, int seed)
    {
        QImage picture(w, h, QImage::Format_RGB888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                picture.setPixel(x, y,
                                 qRgb((x * 3 + seed * 71) % 256, (y * 5 + seed * 29) % 256, (x + y + seed * 13) % 256));
        const QString file = dir.filePath(name);
        EXPECT_TRUE(fixtures::WriteStill(file, picture, "PNG"));
        return file;
    }
    static QImage Rgb(const QImage& picture) { return picture.convertToFormat(QImage::Format_RGB888); }
    QString Still(int w, int h)
    {
        const QString file = dir.filePath(QString("still%1x%2.png").arg(w).arg(h));
        if (!QFileInfo::exists(file)) {
            EXPECT_TRUE(fixtures::WriteStill(file, fixtures::TestPattern(w, h), "PNG"));
        }
        return file;
    }
    const QString& Clip() { return fixtures::SharedClip(fixtures::ClipCodec::Mjpeg); }

    // A click on a marking button: the latch changes, then the handler runs.
    void Click(PictureButton* button)
    {
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        button->click();
    }
    // Drags the shown crop frame by its inside.
    void DragFrameBy(int dx, int dy)
    {
        const CropFrameShape s = *form->Parts().viewer.DrawnCropFrame();
        const int x = (s.L + s.R) / 2, y = (s.T + s.B) / 2;
        form->Parts().crop.ViewerMoved(x, y);
        form->Parts().crop.ViewerPressed(x, y);
        form->Parts().crop.ViewerMoved(x + dx, y + dy);
        form->Parts().crop.ViewerReleased();
    }
    // Source frame (1-based) cut by r as the generator cuts it.
    QImage Cut(const CropRect& r, int frame)
    {
        const ImagingEngine* cache = form->Work().sources.SelectFrame(frame - 1);
        ImagingEngine out;
        EXPECT_TRUE(CropToPicture(r, *cache, out, r.Zoom, QSize(256, 64)));
        return out.Bitmap();
    }
    OutputSequence& Large() { return form->Work().outputSequences.Large(); }

    QTemporaryDir dir;
    FixedClock clock;
};

}  // namespace frameloom::test
