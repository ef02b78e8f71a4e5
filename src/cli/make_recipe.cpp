/*
 * Reads the effect and text options into a MakeRecipe and later carries that recipe out on a
 * sequence of frames. ParseRecipe checks what can be judged from the arguments alone and prints
 * its own errors; ApplyRecipe, run once frames exist, reports through a reason string instead. The
 * effect is applied first and the text drawn after it, so the text does not go through the effect.
 * Anything that touches fonts or the palette is reached only with --text or --list, the same two
 * options for which RecipeNeedsFonts returns true.
 */
#include "cli/make_recipe.h"

#include "cli/cli_output.h"
#include "cli/make_names.h"
#include "cli/native_names.h"
#include "effects/apply_to_all.h"
#include "effects/effect_table.h"
#include "effects/reduction_table.h"
#include "encoding/shell_quoting.h"
#include "output/output_sequence.h"
#include "text/dot_fonts.h"
#include "text/text_insertion.h"
#include "text/text_layer.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QJsonArray>
#include <QPalette>

#include <cstdlib>

namespace frameloom {

namespace {

// names is a function and not a span, so the table is fetched when the list is printed.
struct ListOption {
    const char* option;
    std::span<const NamedItem> (*names)();
    const char* what;
};

// Serves --list only, in this order. Reading an option goes through its own namedValue call, so a
// new named option needs an entry here and a call there.
const ListOption kListOptions[] = {
    {"effect", EffectNames, "effects"},
    {"dither", DitherNames, "dithering"},
    {"reduce", ReductionNames, "colour reductions"},
    {"color", ColourNames, "text colours"},
    {"decoration", DecorationNames, "text decorations"},
    {"scroll", ScrollNames, "scroll directions of the text"},
    {"pattern", PatternNames, "creation patterns (or their numbers 0..7)"},
};

// The item named by option's value, fallback when the option is not given.
std::optional<int> namedValue(const CommandArguments& line, const char* option, std::span<const NamedItem> names,
                              int fallback)
{
    const QString key = QLatin1String(option);
    // The fallback is returned without being looked up in names, so the caller must pass a valid
    // item.
    if (!line.IsSet(key))
        return fallback;
    if (const std::optional<int> item = ItemNamed(names, line.Value(key)))
        return item;
    // Prints the whole list of accepted names with the refused value; the caller sees only nullopt
    // and must not print again.
    line.UsageError(QStringLiteral("--%1 takes one of %2, not %3")
                        .arg(key, NamesOf(names).join(QStringLiteral(", ")), QuotedArgument(line.Value(key))));
    return std::nullopt;
}

// Two whole numbers joined by separator ("3,4", "1-5"), else false.
bool numberPair(const QString& text, QChar separator, long long& a, long long& b)
{
    // Each number may carry a minus, as long as that is not the separator: "-5,3" split at the
    // comma gives -5 and 3, while "-1-5" split at the minus has three parts and is refused. A
    // leading plus is refused by hand because toLongLong would accept it. An empty or overflowing
    // part fails the conversion. a and b may have been written even when the result is false.
    const QStringList parts = text.split(separator);
    bool okA = false;
    bool okB = false;
    if (parts.size() != 2 || parts[0].startsWith(QLatin1Char('+')) || parts[1].startsWith(QLatin1Char('+')))
        return false;
    a = parts[0].toLongLong(&okA);
    b = parts[1].toLongLong(&okB);
    return okA && okB;
}

// A family of the font database equal to name without case, or nullopt.
std::optional<QString> fontFamily(const QString& name)
{
    // Returns the database's own spelling and not the user's, and that spelling is what ends up in
    // the style.
    for (const QString& family : QFontDatabase::families())
        if (family.compare(name, Qt::CaseInsensitive) == 0)
            return family;
    return std::nullopt;
}

// --size: points 10..36, or pixels as "Npx".
bool parseSize(const CommandArguments& line, TextStyle& style)
{
    const QString key = QStringLiteral("size");
    const QString value = line.Value(key);
    // "16px" and "16PX" both lose their last two characters and are read as 16 pixels, while a
    // plain "16" is taken as points below. Only one of pixelSize and pointSize is set; the other
    // keeps the default of TextStyle.
    if (line.IsSet(key) && value.endsWith(QLatin1String("px"), Qt::CaseInsensitive)) {
        const std::optional<long long> pixels = ParseNumber(value.chopped(2));
        if (!pixels || *pixels < kPixelSizeMin || *pixels > kPixelSizeMax) {
            line.UsageError(QStringLiteral("--size needs points %1..%2 or pixels %3px..%4px, not %5")
                                .arg(int(kFontSizeMin))
                                .arg(int(kFontSizeMax))
                                .arg(int(kPixelSizeMin))
                                .arg(int(kPixelSizeMax))
                                .arg(QuotedArgument(value)));
            return false;
        }
        style.pixelSize = int(*pixels);
        return true;
    }
    // Also the path without --size, where the default point size applies.
    const std::optional<long long> points = line.Number(key, kFontSizeMin, kFontSizeMax, kFontSizeDefault);
    if (!points)
        return false;
    style.pointSize = int(*points);
    return true;
}

// The look of the text: the options of the text tab but its place.
bool parseStyle(const CommandArguments& line, TextStyle& style)
{
    // Colour, decoration and angle are all read before the test, so several wrong ones are
    // reported in one run; the size is looked at only when these three are good. The palette used
    // below needs the application object, so this function may only run when there is text.
    const std::optional<int> colour = namedValue(line, "color", ColourNames(), 0);
    const std::optional<int> decoration = namedValue(line, "decoration", DecorationNames(), 0);
    const std::optional<long long> angle = line.Number(QStringLiteral("angle"), 0, kFontAngleMax, 0);
    if (!colour || !decoration || !angle || !parseSize(line, style))
        return false;
    style.colour = *colour;
    style.decoration = *decoration;
    style.angle = int(*angle);
    style.bold = line.IsSet(QStringLiteral("bold"));
    style.italic = line.IsSet(QStringLiteral("italic"));
    style.underline = line.IsSet(QStringLiteral("underline"));
    style.strikeOut = line.IsSet(QStringLiteral("strike-out"));
    // The window's ink for outlines and shadows: the window-text colour.
    style.defaultInk = QGuiApplication::palette().color(QPalette::WindowText).rgb();
    // Without --font the face keeps the default of TextStyle. An unknown family is an error rather
    // than being replaced by a similar font.
    if (line.IsSet(QStringLiteral("font"))) {
        const std::optional<QString> family = fontFamily(line.Value(QStringLiteral("font")));
        if (!family) {
            line.UsageError(QStringLiteral("no font family %1 (--list shows them)")
                                .arg(QuotedArgument(line.Value(QStringLiteral("font")))));
            return false;
        }
        style.face = *family;
    }
    return true;
}

// A place X,Y in frame pixels (option --at or --to); it may lie outside the
// frame, where the frame's edge cuts the text off.
bool parsePlace(const CommandArguments& line, const char* option, QPoint& place)
{
    const QString key = QLatin1String(option);
    // True means "nothing wrong", not "place was set": without the option, place keeps the value
    // it came with.
    if (!line.IsSet(key))
        return true;
    long long x = 0;
    long long y = 0;
    // The limit is tested on the long long values, so the casts to int below cannot cut anything
    // off.
    if (!numberPair(line.Value(key), QLatin1Char(','), x, y) || std::llabs(x) > kTextPlaceLimit
        || std::llabs(y) > kTextPlaceLimit) {
        line.UsageError(QStringLiteral("--%1 needs X,Y, whole numbers -%2..%2, not %3")
                            .arg(key)
                            .arg(int(kTextPlaceLimit))
                            .arg(QuotedArgument(line.Value(key))));
        return false;
    }
    place = QPoint(int(x), int(y));
    return true;
}

// --to (travel from --at) or --scroll DIRECTION; neither: the text stays.
bool parseMotion(const CommandArguments& line, MakeRecipe& r)
{
    // With neither option r.motion is left as MakeRecipe sets it up. Travel needs only its target
    // here, since the starting place is r.at, which parsePlace fills from --at.
    const bool travel = line.IsSet(QStringLiteral("to"));
    const bool scroll = line.IsSet(QStringLiteral("scroll"));
    if (travel && scroll) {
        line.UsageError(QStringLiteral("--to and --scroll are two motions; give one of them"));
        return false;
    }
    if (travel) {
        r.motion.kind = TextMotionKind::Travel;
        return parsePlace(line, "to", r.motion.to);
    }
    if (scroll) {
        // --scroll is known to be set at this point, so the fallback 0, which is not one of the
        // scroll items 2 to 5, is not returned.
        const std::optional<int> item = namedValue(line, "scroll", ScrollNames(), 0);
        if (!item)
            return false;
        r.motion.kind = MotionKindOfItem(*item);
    }
    return true;
}

}  // namespace

// Only declares the options; the reading is spread over ParseRecipe and its helpers, which ask for
// them by the same strings. A text option added here must also join the textOptions test in
// ParseRecipe, or it would be silently ignored when --text is missing.
void DeclareRecipeOptions(CommandArguments& line)
{
    line.AddValue(QStringLiteral("effect"), QStringLiteral("NAME"),
                  QStringLiteral("apply this effect to all frames, as the effect tab does (--list shows the names)"));
    line.AddValue(QStringLiteral("strength"), QStringLiteral("S"),
                  QStringLiteral("the strength slider, -1000..1000 (default 0)"));
    line.AddValue(QStringLiteral("dither"), QStringLiteral("NAME"),
                  QStringLiteral("the dithering of the colour reduction (default burkes, the list's first item)"));
    line.AddValue(QStringLiteral("reduce"), QStringLiteral("colour|grey"),
                  QStringLiteral("reduce to an optimised palette or to grey (default colour)"));
    line.AddFlag(QStringLiteral("no-stable-apply"),
                 QStringLiteral("reduce every frame on its own (the settings file's Effect/StableApply=0)"));
    line.AddValue(QStringLiteral("text"), QStringLiteral("TEXT"),
                  QStringLiteral("insert this line of text, as the text tab does; give it again for each "
                                 "further line (up to 5)"));
    line.AddValue(QStringLiteral("font"), QStringLiteral("F"), QStringLiteral("the text's font family"));
    line.AddValue(QStringLiteral("size"), QStringLiteral("PT|Npx"),
                  QStringLiteral("the text's size in points, 10..36 (default 10), or in pixels, 4px..64px; a dot "
                                 "font at its own size (8px, 16px) or a multiple of it puts each dot on whole "
                                 "pixels"));
    // One option with two spellings, which is why it goes through Add and not AddValue. The
    // readers ask for it as "color".
    line.Add(QCommandLineOption({QStringLiteral("color"), QStringLiteral("colour")},
                                QStringLiteral("the text's colour (default black)"), QStringLiteral("NAME")));
    line.AddValue(QStringLiteral("decoration"), QStringLiteral("NAME"),
                  QStringLiteral("plain, outline, shadow, raised or sunken (default plain)"));
    line.AddValue(QStringLiteral("angle"), QStringLiteral("DEG"),
                  QStringLiteral("the text's rotation clockwise, 0..360 (default 0)"));
    line.AddValue(QStringLiteral("at"), QStringLiteral("X,Y"),
                  QStringLiteral("the text's top-left in frame pixels (default 0,0); it may lie outside the "
                                 "frame, which cuts the text off"));
    line.AddValue(QStringLiteral("to"), QStringLiteral("X,Y"),
                  QStringLiteral("move the text evenly in a straight line from --at to X,Y over the frames it "
                                 "goes into: the first at --at, the last at X,Y"));
    line.AddValue(QStringLiteral("scroll"), QStringLiteral("left|right|up|down"),
                  QStringLiteral("scroll the text through the frames it goes into: it enters from one edge and "
                                 "leaves by the other, one even step a frame, along the row (column) of --at"));
    line.AddFlag(QStringLiteral("bold"), QStringLiteral("bold text"));
    line.AddFlag(QStringLiteral("italic"), QStringLiteral("italic text"));
    line.AddFlag(QStringLiteral("underline"), QStringLiteral("underlined text"));
    line.AddFlag(QStringLiteral("strike-out"), QStringLiteral("struck-out text"));
    line.AddFlag(QStringLiteral("list"), QStringLiteral("print the names the options take, and the fonts"));
}

// Decides whether an application object is built, so it must return true for each option that
// leads to the font database or the palette. It can be asked as soon as the line is parsed, before
// the values are checked.
bool RecipeNeedsFonts(const CommandArguments& line)
{
    return line.IsSet(QStringLiteral("text")) || line.IsSet(QStringLiteral("list"));
}

// Builds the readable text and the JSON object side by side and hands both to PrintResult. It
// needs the application object, because it lists the installed font families.
int PrintRecipeNames()
{
    QStringList text;
    QJsonObject json;
    for (const ListOption& list : kListOptions) {
        const QStringList names = NamesOf(list.names());
        text << QStringLiteral("--%1: %2\n    %3")
                    .arg(QLatin1String(list.option), QLatin1String(list.what), names.join(QLatin1Char(' ')));
        json.insert(QLatin1String(list.option), QJsonArray::fromStringList(names));
    }
    const QStringList families = QFontDatabase::families();
    text << QStringLiteral("--font: font families\n    %1").arg(families.join(QStringLiteral("\n    ")));
    json.insert(QStringLiteral("font"), QJsonArray::fromStringList(families));
    // The dot fonts installed, each with the pixel size its dots are drawn for.
    QStringList dots;
    QJsonObject dotJson;
    // A size of 0 or less marks a family that is not a dot font. In the JSON each dot font maps to
    // its pixel size as a number, and the object stays empty when there is none, where the text
    // says so in words.
    for (const QString& family : families)
        if (const int pixels = DotFontPixels(family); pixels > 0) {
            dots << QStringLiteral("%1 %2px").arg(family).arg(pixels);
            dotJson.insert(family, pixels);
        }
    text << QStringLiteral("--size: the dot fonts at their own size, or a multiple of it\n    %1")
                .arg(dots.isEmpty() ? QStringLiteral("(none installed)") : dots.join(QStringLiteral("\n    ")));
    json.insert(QStringLiteral("dot-font"), dotJson);
    PrintResult(text.join(u'\n'), json);
    return 0;
}

std::optional<MakeRecipe> ParseRecipe(const CommandArguments& line, const QString& textRange)
{
    // Reads the effect part first and returns early when there is no text, so that a make without
    // text does not reach the font and palette calls in parseStyle.
    MakeRecipe r;
    // Any one of the four options asks for the apply, even without --effect: "--dither bayer"
    // alone gives effect 0, strength 0, dither 3 and reduction 0, which is the effect "none" with
    // a colour reduction.
    const bool anyEffect = line.IsSet(QStringLiteral("effect")) || line.IsSet(QStringLiteral("strength"))
                           || line.IsSet(QStringLiteral("dither")) || line.IsSet(QStringLiteral("reduce"));
    const std::optional<int> effect = namedValue(line, "effect", EffectNames(), 0);
    const std::optional<int> dither = namedValue(line, "dither", DitherNames(), 0);
    const std::optional<int> reduce = namedValue(line, "reduce", ReductionNames(), 0);
    const std::optional<long long> strength = line.Number(QStringLiteral("strength"), kStrengthMin, kStrengthMax, 0);
    // The four values are read even when no effect option is given; they then hold their defaults
    // and go unused. Reading them together lets several wrong names be reported at once.
    if (!effect || !dither || !reduce || !strength)
        return std::nullopt;
    // Left empty otherwise, and an empty effect makes ApplyRecipe skip the apply altogether, which
    // is not the same as applying "none".
    if (anyEffect)
        r.effect = EffectChoice{*effect, int(*strength), *dither, *reduce};
    r.stableApply = !line.IsSet(QStringLiteral("no-stable-apply"));

    // A value that holds line breaks counts as several lines, so two --text options can give three
    // lines. The limit below is tested on this total.
    for (const QString& value : line.Values(QStringLiteral("text")))
        r.textLines << WithoutEscapedBytes(value).split(QLatin1Char('\n'));
    const bool textOptions = line.IsSet(QStringLiteral("font")) || line.IsSet(QStringLiteral("size"))
                             || line.IsSet(QStringLiteral("color")) || line.IsSet(QStringLiteral("decoration"))
                             || line.IsSet(QStringLiteral("angle")) || line.IsSet(QStringLiteral("at"))
                             || line.IsSet(QStringLiteral("bold")) || line.IsSet(QStringLiteral("italic"))
                             || line.IsSet(QStringLiteral("underline")) || line.IsSet(QStringLiteral("strike-out"))
                             || line.IsSet(QStringLiteral("to")) || line.IsSet(QStringLiteral("scroll"))
                             || !textRange.isEmpty();
    // Text options without text are refused rather than ignored. The range counts as one of them,
    // since A-B only says where text goes.
    if (r.textLines.isEmpty()) {
        if (textOptions)
            return line.UsageError(QStringLiteral("the text options and --frames A-B need --text")), std::nullopt;
        return r;
    }
    if (r.textLines.size() > kMemoLineLimit)
        return line.UsageError(
                   QStringLiteral("--text takes up to %1 lines, as the memo does").arg(int(kMemoLineLimit))),
               std::nullopt;

    // Evaluated from left to right and stopped at the first failure; the helper that failed has
    // printed the message.
    if (!parseStyle(line, r.text) || !parsePlace(line, "at", r.at) || !parseMotion(line, r))
        return std::nullopt;
    if (!textRange.isEmpty()) {
        long long a = 0;
        long long b = 0;
        // "5-12" sets first 5 and last 12, and "7-7" is a single frame. Whether that many frames
        // are made is not tested here but in ApplyRecipe. Without a range both members keep the
        // values MakeRecipe gives them.
        if (!numberPair(textRange, QLatin1Char('-'), a, b) || a < 1 || b < a || b > 1000)
            return line.UsageError(
                       QStringLiteral("--frames A-B needs 1 <= A <= B, not %1").arg(QuotedArgument(textRange))),
                   std::nullopt;
        r.firstFrame = int(a);
        r.lastFrame = int(b);
    }
    return r;
}

// Works on the sequence in place and undoes nothing on failure, so after false the frames may be
// partly changed and should not be saved. reason is written on each false return and must not be
// null; on success it is left alone.
bool ApplyRecipe(const MakeRecipe& recipe, OutputSequence& sequence, QString* reason, TaskProgress* progress)
{
    if (recipe.effect) {
        // applied and palette are needed by the call but not read afterwards, so they end with
        // this block. What counts from here on is the outcome and the changed frames.
        AppliedEffect applied;
        SharedPalette palette = FixedEntriesOnly();
        ApplyOptions options;
        options.stable = recipe.stableApply;
        options.progress = progress;
        const ApplyOutcome outcome = ApplyEffectToAll(
            sequence.Base(), sequence.Edited(), sequence.Count(), sequence.CurrentIndex(), *recipe.effect, applied,
            palette, [] {}, options);
        // An apply that stopped early is a failure even if some frames were processed; the message
        // gives how many were.
        if (!outcome.Completed()) {
            *reason =
                QStringLiteral("the effect failed after %1 of %2 frames").arg(outcome.processed).arg(sequence.Count());
            return false;
        }
    }
    if (recipe.textLines.isEmpty())
        return true;
    // 0 stands for "to the last frame made". With 20 frames and no range last becomes 20, which
    // passes the test below; only a range that was typed can go too far.
    const int last = recipe.lastFrame == 0 ? sequence.Count() : recipe.lastFrame;
    // The number of frames is known only now, so this part of the range test could not be made in
    // ParseRecipe. The effect, if there was one, has already run by then.
    if (last > sequence.Count()) {
        *reason = QStringLiteral("--frames %1-%2 goes past the %3 frames made")
                      .arg(recipe.firstFrame)
                      .arg(recipe.lastFrame)
                      .arg(sequence.Count());
        return false;
    }
    // Grey text on frames the apply made grey, as the text tab draws it.
    const bool grey = recipe.effect && ReductionItem(recipe.effect->reduction) == ReductionItem::Grey;
    // The layer is prepared once from the lines and the style and then used for the whole range.
    // grey is true only when an effect was applied with the grey reduction, so text without an
    // effect keeps its colour.
    const TextLayer layer = PrepareTextLayer(recipe.textLines, recipe.text, grey);
    // Frames count from 1 in the recipe and from 0 here, with the last one included: the range
    // 5-12 is passed as 4 and 11.
    InsertMovingText(sequence.Base(), sequence.Edited(), recipe.firstFrame - 1, last - 1, layer, QPointF(recipe.at),
                     recipe.motion, sequence.CurrentIndex());
    return true;
}

}  // namespace frameloom
