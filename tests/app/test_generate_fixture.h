#pragma once

// The real main window in movie mode with sources imported through the
// scripted seam, and a catalogue whose texts name their keys.

#include "app/form1.h"
#include "app/window_fixture.h"
#include "app/scripted_modal_seam.h"
#include "generate/crop_to_picture.h"
#include "source/fixtures/source_fixtures.h"
#include "ui/picture_view.h"
#include "ui/tg_bit_btn.h"
#include "ui/up_down.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace frameloom::test {

class GenerateWindow : public ::testing::Test {
protected:
    class FixedClock final : public ImportClock {
    public:
        qint64 NowSeconds() override { return now++; }
        void Pause() override {}
        qint64 now = 0;
    };

    void SetUp() override
    {
        auto scripted = std::make_unique<ScriptedModalSeam>();
        seam = scripted.get();
        form = std::make_unique<TForm1>(std::move(scripted));
        MessageCatalog& c = form->catalog;
        NameMessagesByKey(c);
        c.startPosQuestion = "Caption/StartPos";
        c.endPosQuestion = "Caption/EndPos";
        form->cbScale->clear();
        form->cbScale->addItems({"400", "200", "100", "50", "25"});
        form->cbScale->setCurrentIndex(2);
        form->importClock = &clock;
        form->dissolveRandom = std::make_unique<SeededRandom>(9);
        seam->ClearHistory();
    }

    // Movie mode with these sources imported.
    void ImportMovie(const QStringList& files)
    {
        seam->QueueOpenFiles(files);
        form->abbInPic->click();
        ASSERT_EQ(form->workMode, WorkMode::Movie);
        ASSERT_GT(form->FrameControl.TotalFrames(), 0);
        seam->ClearHistory();
    }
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
    void Click(TGBitBtn* button)
    {
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        button->click();
    }
    QStringList Messages() const
    {
        return seam->MessageTexts();
    }
    // Source frame (1-based) cut by r as the generator cuts it.
    QImage Cut(const CropRect& r, int frame)
    {
        const ImagingEngine* cache = form->FrameControl.SelectFrame(frame - 1);
        ImagingEngine out;
        EXPECT_TRUE(CropToPicture(r, *cache, out, r.Zoom, QSize(256, 64)));
        return out.Bitmap();
    }
    OutputSequence& Large() { return form->outputSequences.Large(); }

    QTemporaryDir dir;
    FixedClock clock;
    ScriptedModalSeam* seam = nullptr;
    std::unique_ptr<TForm1> form;
};

}  // namespace frameloom::test
