// frameloom-cli make with the effect and text tabs' options: the names are
// the English catalogue's words, and the file is the one the same library
// calls give in process.

#include "run_cli.h"

#include "cli/make_names.h"
#include "effects/apply_to_all.h"
#include "generate/frame_generator.h"
#include "generate/source_list_frames.h"
#include "output/output_sequences.h"
#include "output/panel_save.h"
#include "panelfile/panel_file_writer.h"
#include "support/packaged_fonts.h"
#include "support/source_fixtures.h"
#include "text/text_insertion.h"
#include "text/text_layer.h"

#include "support/committed_rect.h"
#include "support/files.h"

#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace frameloom::test {
namespace {

// The items of a section of the English message file, in item order.
QStringList CatalogueItems(const QString& section)
{
    // If the file does not open, the list comes back empty and the callers' size checks stop the
    // test.
    QFile file(QStringLiteral(FRAMELOOM_SOURCE_DIR "/data/en/Frameloom.MSG.utf8"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList items;
    bool inside = false;
    // An item line is a number, an equals sign and the text, which may be in quotes.
    const QRegularExpression item(QStringLiteral("^(\\d+)=(.*)$"));
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // Each header switches collecting on or off, so items before the first header or under
        // another section are passed over.
        if (line.startsWith(QLatin1Char('[')))
            inside = line == QLatin1Char('[') + section + QLatin1Char(']');
        const QRegularExpressionMatch m = item.match(line);
        // An item is taken only when its number equals the count so far, which makes list index
        // and item number the same. Items 0, 1, 3 would give two entries, and the size check in
        // the test would then show the gap.
        if (inside && m.hasMatch() && m.captured(1).toInt() == items.size())
            items << m.captured(2).remove(QLatin1Char('"'));
    }
    return items;
}

// Compares the command's name tables with the catalogue, so an item moved or renamed on one side
// alone shows up here. The number in each table entry is the index into the catalogue's section.
TEST(MakeNames, EachNameIsItsItemsEnglishWordsInLowerCase)
{
    struct List {
        const char* section;
        std::span<const NamedItem> names;
    };
    for (const List& list :
         {List{"CEffect", EffectNames()}, List{"Dithering", DitherNames()}, List{"DecColor", ReductionNames()},
          List{"FontColor", ColourNames()}, List{"FontEffect", DecorationNames()}, List{"Animation", PatternNames()}}) {
        const QStringList items = CatalogueItems(QLatin1String(list.section));
        ASSERT_EQ(qsizetype(list.names.size()), items.size()) << list.section;
        for (const NamedItem& n : list.names) {
            // Guards the index into items on the next line.
            ASSERT_LT(n.item, items.size());
            QString words = items[n.item].toLower();
            // Comma and space go together before single spaces do; the other order would leave
            // "a,-b" where "a-b" is wanted. "Error diffusion (Floyd-Steinberg)" becomes
            // "error-diffusion-(floyd-steinberg)", which contains the name floyd-steinberg.
            words.replace(QLatin1String(", "), QLatin1String("-"));
            words.replace(QLatin1Char(' '), QLatin1Char('-'));
            // "Error diffusion (Floyd-Steinberg)" is named by its own part;
            // "Greyscale" by its first word.
            EXPECT_TRUE(words.contains(QLatin1String(n.name)) || QLatin1String(n.name) == QLatin1String("grey"))
                << list.section << " item " << n.item << " \"" << items[n.item].toStdString() << "\" named " << n.name;
        }
    }
    // --scroll's directions are the motion list's scrolls, by their last word.
    const QStringList motions = CatalogueItems(QStringLiteral("FontMotion"));
    // The scroll names cover only some of the motions, so the section's length is checked against
    // the motion count instead of the table's size.
    ASSERT_EQ(motions.size(), kTextMotionCount);
    for (const NamedItem& n : ScrollNames()) {
        ASSERT_LT(n.item, motions.size());
        EXPECT_TRUE(IsScroll(MotionKindOfItem(n.item))) << n.name;
        // The space in front makes the name match a whole last word, not the tail of a longer one.
        EXPECT_TRUE(motions[n.item].toLower().endsWith(QLatin1Char(' ') + QLatin1String(n.name)))
            << n.name << " is item " << n.item << " \"" << motions[n.item].toStdString() << "\"";
    }
    // Lookup ignores case and accepts "greyscale" for the item listed as grey; an unknown word
    // gives an empty optional, not an item 0.
    EXPECT_EQ(ItemNamed(DitherNames(), QStringLiteral("Floyd-Steinberg")), 4);
    EXPECT_EQ(ItemNamed(ReductionNames(), QStringLiteral("greyscale")), 1);
    EXPECT_FALSE(ItemNamed(EffectNames(), QStringLiteral("blur")).has_value());
}

// Each row is made twice, by the command and by library calls in the order generate, effect, text,
// save, and the bytes are compared.
TEST(MakeRecipe, EffectAndTextGiveTheFileTheLibraryCallsGive)
{
    const QString& clip = fixtures::SharedClip(fixtures::ClipCodec::Mjpeg);
    ASSERT_FALSE(clip.isEmpty());
    QTemporaryDir dir;
    const QSize picture(fixtures::kSharedClipWidth, fixtures::kSharedClipHeight);
    // options is what the command gets; the fields after it say the same thing for the library
    // calls. Rows with no lines leave style, at, first, last and motion unused.
    struct Case {
        const char* out;
        QStringList options;
        std::optional<EffectChoice> effect;
        bool stable;
        QStringList lines;
        TextStyle style;
        QPoint at;
        int first, last;  // 0-based frames of the text
        TextMotion motion;
    };
    // Styles hold item numbers where the command takes names: colour 5 is red and decoration 1 is
    // outline.
    TextStyle outlined;
    outlined.colour = 5;
    outlined.decoration = 1;
    outlined.angle = 30;
    outlined.pointSize = 14;
    outlined.bold = true;
    // Colour 13 is yellow and decoration 4 is sunken. The rest stays at TextStyle's defaults,
    // because the row gives no size, angle or font, so the command's own defaults are compared
    // too.
    TextStyle sunken;
    sunken.colour = 13;
    sunken.decoration = 4;
    // Every text option with motion, in a face the tests pin.
    TextStyle moving;
    // The face must have exactly this name, since the travel row passes it to --font as a literal.
    moving.face = PackagedFontFamily(kMisakiGothic);
    ASSERT_EQ(moving.face, QStringLiteral("MisakiGothic"));
    moving.colour = 12;
    moving.decoration = 2;
    moving.angle = 15;
    moving.pointSize = 12;
    moving.italic = true;
    // Starts from moving, so the face and the lime colour carry over; pixelSize answers the row's
    // --size 16px.
    TextStyle dots = moving;
    dots.decoration = 1;
    dots.angle = 0;
    dots.italic = false;
    dots.pixelSize = 16;
    // Command frames count from 1 and the fields from 0, both ends included: --frames 3-6 becomes
    // 2 and 5, and no range means 0 to 7, all eight frames. EffectChoice holds effect, strength,
    // dither and reduction, so {8, 300, 4, 0} is mosaic at 300 with floyd-steinberg. Lines come
    // from repeated --text or from a line break inside one, and --color and --colour mean the
    // same.
    const Case cases[] = {
        {"fx.qpa",
         {"--effect", "mosaic", "--strength", "300", "--dither", "floyd-steinberg"},
         EffectChoice{8, 300, 4, 0},
         true,
         {},
         {},
         {},
         0,
         0,
         {}},
        {"grey.qpb",
         {"--reduce", "grey", "--effect", "emboss", "--strength", "-200", "--no-stable-apply"},
         EffectChoice{7, -200, 0, 1},
         false,
         {},
         {},
         {},
         0,
         0,
         {}},
        {"text.qpa",
         {"--text", "Hello", "--text", "unit", "--color", "red", "--decoration", "outline", "--angle", "30", "--size",
          "14", "--bold", "--at", "40,3", "--frames", "3-6"},
         std::nullopt,
         true,
         {"Hello", "unit"},
         outlined,
         {40, 3},
         2,
         5,
         {}},
        {"both.qpa",
         {"--effect", "posterize", "--dither", "bayer", "--text", "Two\nlines", "--colour", "yellow", "--decoration",
          "sunken"},
         EffectChoice{9, 0, 3, 0},
         true,
         {"Two", "lines"},
         sunken,
         {0, 0},
         0,
         7,
         {}},
        {"travel.qpa",
         {"--text", "Move", "--font", "MisakiGothic", "--size", "12", "--color", "lime", "--decoration", "shadow",
          "--angle", "15", "--italic", "--at", "-20,5", "--to", "180,30", "--frames", "2-7"},
         std::nullopt,
         true,
         {"Move"},
         moving,
         {-20, 5},
         1,
         6,
         {TextMotionKind::Travel, {180, 30}}},
        {"scroll.qpb",
         {"--reduce", "grey", "--text", "上へ", "--font", "misakigothic", "--size", "16px", "--color", "lime",
          "--decoration", "outline", "--at", "3,0", "--scroll", "up"},
         EffectChoice{0, 0, 0, 1},
         true,
         {"上へ"},
         dots,
         {3, 0},
         0,
         7,
         {TextMotionKind::ScrollUp, {}}},
    };
    for (const Case& c : cases) {
        const QString out = dir.filePath(QLatin1String(c.out));
        // The extension decides the size here just as it does for the command.
        const bool large = QString(QLatin1String(c.out)).endsWith(QLatin1String(".qpa"));
        // --frames has two meanings: the single number 8 here is how many frames to make, while a
        // range in a row's options is where the text goes.
        const CliResult run = RunCli(QStringList{"make", "-o", out, clip, "--start", "0,0,79,39@2", "--end",
                                                 "40,30,159,95@250", "--frames", "8", "--seed", "7"}
                                     + c.options);
        ASSERT_EQ(run.status, 0) << c.out << ": " << run.err.constData();

        SourceList list;
        list.InsertAfter(clip, 100);
        SourceListFrames source(list);
        OutputSequences sequences(256, 54);
        sequences.SelectSize(large ? FrameSize::Large : FrameSize::Small, WorkMode::Movie);
        // The same seed as --seed 7 above.
        SeededRandom random(7);
        FrameGenerator gen(source, sequences.Current(), random);
        GeneratorFrame frame{large, sequences.FrameWidth(), 54};
        ASSERT_TRUE(gen.CutEnds(Committed(0, 0, 79, 39, 2, picture), Committed(40, 30, 159, 95, 250, picture), frame));
        // No row passes --pattern, so this also pins TrackOneWay as the command's default.
        gen.Run(8, CreationPattern::TrackOneWay, 0);
        OutputSequence& seq = sequences.Current();
        // The effect goes over all frames before the text is put in. Rows with both, such as
        // both.qpa, depend on this order, because the text must not pass through the effect.
        if (c.effect) {
            AppliedEffect applied;
            SharedPalette palette = FixedEntriesOnly();
            ApplyOptions options;
            // True except in the row with --no-stable-apply, so stable application is what the
            // command does unless told otherwise.
            options.stable = c.stable;
            ASSERT_TRUE(ApplyEffectToAll(
                            seq.Base(), seq.Edited(), seq.Count(), seq.CurrentIndex(), *c.effect, applied, palette,
                            [] {}, options)
                            .Completed());
        }
        if (!c.lines.isEmpty()) {
            // A copy, because the table is const and the default ink is known only when the
            // application's palette can be asked.
            TextStyle style = c.style;
            style.defaultInk = QGuiApplication::palette().color(QPalette::WindowText).rgb();
            // The last argument is true only for the grey reduction, item 1. Testing c.effect
            // first keeps rows without an effect from reading an empty optional.
            const TextLayer layer = PrepareTextLayer(c.lines, style, c.effect && c.effect->reduction == 1);
            InsertMovingText(seq.Base(), seq.Edited(), c.first, c.last, layer, QPointF(c.at), c.motion,
                             seq.CurrentIndex());
        }
        // Both lists are handed on to the writer, and the kind tells it which animation to write.
        ImagingEngine largeList, smallList;
        CollectSaveLists(sequences, WorkMode::Movie, largeList, smallList);
        QByteArray expected;
        ASSERT_EQ(WritePanelStream(expected, largeList, smallList,
                                   large ? PanelFileKind::LargeAnimation : PanelFileKind::SmallAnimation, nullptr),
                  PanelFileStatus::Ok);
        EXPECT_EQ(frameloom::ReadBytes(out), expected) << c.out;
    }
}

// Covers three cases: folders that have to be made, a run that fails on its source, and a path
// whose folder part is a file.
TEST(MakeRecipe, TheOutputsFolderIsMadeWhenMissingAndNotForAFailure)
{
    QTemporaryDir dir;
    const QString still = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(fixtures::WriteStill(still, fixtures::TestPattern(300, 100), "PNG"));
    // As a script's loop writes "out/NAME.qpl" into a folder not made yet.
    const QString out = dir.filePath(QStringLiteral("out/deeper/p.qpl"));
    const CliResult made = RunCli({"make", "-o", out, still});
    ASSERT_EQ(made.status, 0) << made.err.constData();
    // size() is 0 for a file that does not exist, so this checks that it is there as well as
    // filled.
    EXPECT_GT(QFileInfo(out).size(), 0);

    // A make that fails leaves no folder behind.
    const QString refused = dir.filePath(QStringLiteral("never/p.qpl"));
    // The source is what fails here; the output path itself could have been made.
    EXPECT_EQ(RunCli({"make", "-o", refused, dir.filePath("missing.png")}).status, 1);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("never")));
    // A file standing where the folder would be: said, and nothing written.
    ASSERT_TRUE(fixtures::WriteStill(dir.filePath("file.png"), fixtures::TestPattern(8, 8), "PNG"));
    // file.png is a regular file, so no folder of that name can be made, and the message has to
    // name it.
    const CliResult blocked = RunCli({"make", "-o", dir.filePath("file.png/p.qpl"), still});
    EXPECT_EQ(blocked.status, 1);
    EXPECT_TRUE(blocked.err.contains("file.png")) << blocked.err.constData();
}

// All rows share one output path that no row may create, so a file left by one would fail the rows
// after it too.
TEST(MakeRecipe, BadRecipesAreRefusedAndWriteNothing)
{
    QTemporaryDir dir;
    const QString still = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(fixtures::WriteStill(still, fixtures::TestPattern(300, 100), "PNG"));
    const QString out = dir.filePath(QStringLiteral("x.qpa"));
    struct Case {
        QStringList options;
        int status;
    };
    // Numbers sit just outside their limits where there is one, such as 1001 for the strength, 361
    // for the angle or 65px for the size. Names must be whole: "floyd" does not stand for
    // floyd-steinberg. The last row gives 1, not 2, because each option is valid alone and only
    // the range 2-5 against four frames made is wrong.
    const Case cases[] = {
        {{"--effect", "blur"}, 2},
        {{"--dither", "floyd"}, 2},
        {{"--reduce", "sepia"}, 2},
        {{"--strength", "1001"}, 2},
        {{"--color", "red"}, 2},  // a text option without --text
        {{"--frames", "2-3"}, 2},
        {{"--text", "a", "--color", "teal"}, 2},
        {{"--text", "a", "--decoration", "glow"}, 2},
        {{"--text", "a", "--size", "9"}, 2},
        {{"--text", "a", "--angle", "361"}, 2},
        {{"--text", "a", "--at", "4097,0"}, 2},
        {{"--text", "a", "--at", "0,-4097"}, 2},
        {{"--text", "a", "--to", "1"}, 2},
        {{"--text", "a", "--to", "1,1", "--scroll", "up"}, 2},
        {{"--text", "a", "--scroll", "sideways"}, 2},
        {{"--scroll", "left"}, 2},  // a motion without --text
        {{"--text", "a", "--size", "3px"}, 2},
        {{"--text", "a", "--size", "65px"}, 2},
        {{"--text", "a", "--size", "8pt"}, 2},
        {{"--text", "a", "--frames", "3-2"}, 2},
        {{"--text", "a", "--font", "No Such Face At All"}, 2},
        {{"--text", "1\n2\n3\n4\n5\n6"}, 2},
        {{"--text", "a", "--frames", "4", "--frames", "2-5"}, 1},  // past the frames made
    };
    for (const Case& c : cases) {
        const CliResult run = RunCli(QStringList{"make", "-o", out, still} + c.options);
        EXPECT_EQ(run.status, c.status) << c.options.join(' ').toStdString() << ": " << run.err.constData();
        // A refusal has to say something on standard error, whatever its status.
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_FALSE(QFile::exists(out)) << c.options.join(' ').toStdString();
    }
    // --list prints every list's names and the fonts, and needs nothing else.
    const CliResult list = RunCli({"make", "--list"});
    ASSERT_EQ(list.status, 0) << list.err.constData();
    // One word from each name table, then the font option and a packaged font with its pixel size.
    // They are looked for anywhere in the output, so the layout of the list is free to change.
    for (const char* name : {"floyd-steinberg", "mosaic", "grey", "sky-blue", "sunken", "wipe-right", "--font", "left",
                             "MisakiGothic 8px"})
        EXPECT_TRUE(list.out.contains(name)) << name;
    // The list belongs on standard output alone, so a script can read it without stray messages.
    EXPECT_TRUE(list.err.isEmpty()) << list.err.constData();
}

}  // namespace
}  // namespace frameloom::test
