// The same recipe through the window and through frameloom-cli make: a
// travelling crop through a clip or over a photo, the effect tab's apply to
// all with dithering and the text tab's insertion into a range give one file.

#include "test_generate_fixture.h"

#include "../cli/run_cli.h"
#include "app/text_page.h"
#include "app/text_preview.h"
#include "effects/effect_table.h"
#include "support/files.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace frameloom::test {
namespace {

// Writes a rectangle as make takes it after --start and --end: left, top, right and bottom, then
// the frame after an @, for example 10,20,49,59@250.
QString RectOption(const CropRect& r)
{
    return QString("%1,%2,%3,%4@%5").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom).arg(r.Frame);
}

// One recipe in two notations: values for the window's controls, and the command-line options that
// mean the same. The two must be changed together, or the files differ because the recipes do.
struct Recipe {
    const char* out;
    bool photo;                               // a colourful still in movie mode instead of the clip
    int effect, strength, dither, reduction;  // the effect tab's items
    QStringList effectOptions;
    const char* text;  // memo lines, separated by newlines
    // Indexes into the colour and decoration lists; textOptions names the same choices in words.
    int colour, decoration;
    QStringList textOptions;
};

// Make works through the window first, then hands make the rectangles, frame count, text size,
// font and position it read back from the window. Only the effect, dithering, colour and
// decoration are stated separately for each side.
class RecipeWindow : public GenerateWindow {
protected:
    void SetUp() override
    {
        GenerateWindow::SetUp();
        // The effect and text lists as the message file fills them.
        for (const auto& [key, count] : {std::pair{"cbEffect", 11}, std::pair{"cbDither", 9},
                                         std::pair{"cbDecColor", 2}, std::pair{"cbFEffect", 5}}) {
            QComboBox* list = Combo(*form, key);
            // Keeps the window's handlers from running on lists that are only half filled.
            const QSignalBlocker block(list);
            // Adds only what is missing, so entries already present stay. An index beyond the end
            // of a list would leave nothing selected, and the recipe's choice would be lost.
            while (list->count() < count)
                list->addItem(QString("item %1").arg(list->count()));
            list->setCurrentIndex(0);
        }
    }

    // Makes the recipe's file in the window and with make: the bytes must be equal.
    void Make(const Recipe& c)
    {
        const QString source = c.photo ? Picture("photo.png", 400, 200, 5) : Clip();
        ImportMovie({source});
        Click(Button(*form, "abbCutS"));
        Click(Button(*form, "abbCutS"));
        if (!c.photo)
            form->Parts().source.GoToFrame(250);
        Click(Button(*form, "abbCutE"));
        // The end rectangle made smaller by its bottom-right handle and moved,
        // so the crop travels and zooms.
        auto drag = [&](int x, int y, int dx, int dy) {
            form->Parts().crop.ViewerMoved(x, y);
            form->Parts().crop.ViewerPressed(x, y);
            form->Parts().crop.ViewerMoved(x + dx, y + dy);
            form->Parts().crop.ViewerReleased();
        };
        // The shape is copied, so it does not follow the drag. It is read again afterwards,
        // because the middle to grab next depends on the new size.
        const CropFrameShape shape = *form->Parts().viewer.DrawnCropFrame();
        drag(shape.R, shape.B, -80, -20);
        const CropFrameShape smaller = *form->Parts().viewer.DrawnCropFrame();
        drag((smaller.L + smaller.R) / 2, (smaller.T + smaller.B) / 2, 50, 40);
        Click(Button(*form, "abbCutE"));
        const CropRect start = form->Parts().crop.Editor().StartRect;
        const CropRect end = form->Parts().crop.Editor().EndRect;
        // These checks make sure the drags had an effect; with equal rectangles the comparison
        // would say nothing about a crop that travels and zooms.
        ASSERT_NE(start.Right - start.Left, end.Right - end.Left);
        ASSERT_NE(start.Top, end.Top);
        // A photo is a single frame, so its end rectangle stays on frame 1.
        ASSERT_EQ(end.Frame, c.photo ? 1 : 250);
        const int frames = Spinner(*form, "udGetFrm")->Position();
        Click(Button(*form, "abbExecute"));
        ASSERT_EQ(Large().Count(), frames);

        Combo(*form, "cbEffect")->setCurrentIndex(c.effect);
        Slider(*form, "tbEffect")->setValue(c.strength);
        Combo(*form, "cbDither")->setCurrentIndex(c.dither);
        Combo(*form, "cbDecColor")->setCurrentIndex(c.reduction);
        // A combo box drops an index it does not have and a slider limits its value, so both are
        // read back before they are relied on.
        ASSERT_EQ(Combo(*form, "cbDither")->currentIndex(), c.dither);
        ASSERT_EQ(Slider(*form, "tbEffect")->value(), c.strength);
        Button(*form, "abbDesideEfA")->click();

        Memo(*form, "Memo1")->setPlainText(QString::fromUtf8(c.text));
        Combo(*form, "cbFontColor")->setCurrentIndex(c.colour);
        Combo(*form, "cbFEffect")->setCurrentIndex(c.decoration);
        ASSERT_EQ(Combo(*form, "cbFontColor")->currentIndex(), c.colour);
        ASSERT_EQ(Combo(*form, "cbFEffect")->currentIndex(), c.decoration);
        // Style and position are taken before the insertion and passed to make below, so both
        // sides draw the same text at the same place.
        const TextStyle style = form->Parts().text.CurrentStyle();
        const QPointF at = form->Parts().text.Preview().FramePosition();
        // The answer has to be waiting before the click that asks for it. Frames 3 to 6 are the
        // range make receives as 3-6.
        seam->QueueFrameRange({FrameRangeResult::Range, 3, 6});
        Button(*form, "abbInsFontA")->click();

        const QString windowFile = dir.filePath(QString("window-") + c.out);
        seam->QueueSaveFile(windowFile);
        form->Parts().files.Save();
        ASSERT_TRUE(Messages().isEmpty()) << Messages().join(", ").toStdString();

        const QString cliFile = dir.filePath(QString("cli-") + c.out);
        // The option --frames is given twice: here with the number of frames to make, and after
        // the text options with the range that receives the text.
        QStringList arguments = {"make",     "-o",
                                 cliFile,    source,
                                 "--start",  RectOption(start),
                                 "--end",    RectOption(end),
                                 "--frames", QString::number(frames)};
        arguments << c.effectOptions;
        // Each memo line becomes a --text option of its own, so "Hello\nunit" gives two.
        for (const QString& line : QString::fromUtf8(c.text).split('\n'))
            arguments << "--text" << line;
        arguments << c.textOptions << "--size" << QString::number(style.pointSize) << "--at"
                  << QString("%1,%2").arg(at.x()).arg(at.y()) << "--frames"
                  << "3-6";
        if (!style.face.isEmpty())
            arguments << "--font" << style.face;
        const CliResult run = RunCli(arguments);
        ASSERT_EQ(run.status, 0) << run.err.constData() << "\n" << arguments.join(' ').toStdString();

        const QByteArray fromWindow = frameloom::ReadBytes(windowFile);
        // Two files that both read as empty would compare equal, so the window's file must have
        // content first.
        ASSERT_FALSE(fromWindow.isEmpty());
        EXPECT_EQ(fromWindow, frameloom::ReadBytes(cliFile)) << arguments.join(' ').toStdString();
    }
};

TEST_F(RecipeWindow, MosaicWithFloydSteinbergAndOutlinedTextGiveTheSameFile)
{
    // Dither entry 4 corresponds to floyd-steinberg, colour 5 to red and decoration 1 to outline.
    // Reduction 0 has no option on the command line.
    Make({"mosaic-text.qpa",
          false,
          int(EffectItem::Mosaic),
          300,
          4,
          0,
          {"--effect", "mosaic", "--strength", "300", "--dither", "floyd-steinberg"},
          "Hello\nunit",
          5,
          1,
          {"--color", "red", "--decoration", "outline"}});
}

TEST_F(RecipeWindow, GreyEmbossWithBayerAndSunkenTextGiveTheSameFile)
{
    // Covers a negative strength and a colour reduction: entry 1 of the reduction list is --reduce
    // grey.
    Make({"grey-emboss.qpa",
          false,
          int(EffectItem::Emboss),
          -200,
          3,
          1,
          {"--effect", "emboss", "--strength", "-200", "--dither", "bayer", "--reduce", "grey"},
          "Grey",
          13,
          4,
          {"--color", "yellow", "--decoration", "sunken"}});
}

TEST_F(RecipeWindow, APhotoWithContrastAndStuckiAndShadowedTextGiveTheSameFile)
{
    // Many colours: the stable apply keeps palette entries from frame to
    // frame here, so both sides must take it alike.
    Make({"photo.qpa",
          true,
          int(EffectItem::Contrast),
          250,
          5,
          0,
          {"--effect", "contrast", "--strength", "250", "--dither", "stucki"},
          "Photo",
          12,
          2,
          {"--color", "lime", "--decoration", "shadow"}});
}

}  // namespace
}  // namespace frameloom::test
