/*
 * Moves the program's settings between an ini file and the Settings structure, and picks a
 * reachable position for the window. Two tables drive the transfer: kKeys pairs a section and key
 * with a member pointer for ReadSettings, and kWriteOrder lists the entries WriteSettings stores,
 * in its own sequence. LoadSettings reads a file and hands it to ReadSettings; SaveSettings loads
 * the file again, lays the current values over it and saves it. One flag, set by
 * BlockSettingsWriteBack, makes SaveSettings refuse from then on. PlaceOnScreen uses none of this
 * and works only on the geometry passed to it.
 */
#include "appcore/settings.h"

#include "appcore/ini_file.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>

namespace frameloom {

namespace {

// The section and key strings are the names looked up in the file, so changing one loses the value
// stored under it. The member's type decides how the value is read and written. The two rows that
// end in false, AnimeURL and StableApply, are the ones kWriteOrder leaves out.
constexpr SettingKey kKeys[] = {
    {"MainForm", "Top", &Settings::top, true, true},
    {"MainForm", "Left", &Settings::left, true, true},
    {"MainForm", "Caption", &Settings::caption, true, true},
    {"MainForm", "InitMax", &Settings::initMax, true, true},
    {"Panel", "PanelFile", &Settings::panelFile, true, true},
    {"Panel", "InfoLeft", &Settings::infoLeft, true, true},
    {"Panel", "InfoTop", &Settings::infoTop, true, true},
    {"Panel", "InfoRight", &Settings::infoRight, true, true},
    {"Panel", "InfoBottm", &Settings::infoBottm, true, true},
    {"Panel", "ViewLeft", &Settings::viewLeft, true, true},
    {"Panel", "ViewTop", &Settings::viewTop, true, true},
    {"Panel", "ViewRight", &Settings::viewRight, true, true},
    {"Panel", "ViewBottom", &Settings::viewBottom, true, true},
    {"Panel", "Width", &Settings::width, true, true},
    {"Panel", "Height", &Settings::height, true, true},
    {"Panel", "PixelWidth", &Settings::pixelWidth, true, true},
    {"Panel", "PixelHeight", &Settings::pixelHeight, true, true},
    {"Panel", "PixelSpace", &Settings::pixelSpace, true, true},
    {"Directory", "DirPanelIn", &Settings::dirPanelIn, true, true},
    {"Directory", "DirPicIn", &Settings::dirPicIn, false, true},
    {"Directory", "DirImg", &Settings::dirImg, false, true},
    {"URL", "AnimeURL", &Settings::animeUrl, true, false},
    {"Effect", "StableApply", &Settings::stableApply, true, false},
    {"UnitView", "Open", &Settings::unitViewOpen, true, true},
    {"UnitView", "Left", &Settings::unitViewLeft, true, true},
    {"UnitView", "Top", &Settings::unitViewTop, true, true},
    {"UnitView", "Width", &Settings::unitViewWidth, true, true},
    {"UnitView", "Height", &Settings::unitViewHeight, true, true},
    {"UnitView", "Scale", &Settings::unitViewScale, true, true},
    {"UnitView", "Dots", &Settings::unitViewDots, true, true},
};

// Being constexpr, it lets kWriteOrder be resolved at compile time. A name missing from the table
// gives null, which the static_assert below turns into a build error instead of a null dereference
// in WriteSettings.
constexpr const SettingKey* Key(std::string_view section, std::string_view key)
{
    for (const SettingKey& k : kKeys)
        if (section == k.section && key == k.key)
            return &k;
    return nullptr;
}

// Differs from the table's order in one place: DirPanelIn follows DirPicIn and DirImg here. A new
// key must be added to both tables to be saved.
constexpr const SettingKey* const kWriteOrder[] = {
    Key("MainForm", "Top"),       Key("MainForm", "Left"),     Key("MainForm", "Caption"),
    Key("MainForm", "InitMax"),   Key("Panel", "PanelFile"),   Key("Panel", "InfoLeft"),
    Key("Panel", "InfoTop"),      Key("Panel", "InfoRight"),   Key("Panel", "InfoBottm"),
    Key("Panel", "ViewLeft"),     Key("Panel", "ViewTop"),     Key("Panel", "ViewRight"),
    Key("Panel", "ViewBottom"),   Key("Panel", "Width"),       Key("Panel", "Height"),
    Key("Panel", "PixelWidth"),   Key("Panel", "PixelHeight"), Key("Panel", "PixelSpace"),
    Key("Directory", "DirPicIn"), Key("Directory", "DirImg"),  Key("Directory", "DirPanelIn"),
    Key("UnitView", "Open"),      Key("UnitView", "Left"),     Key("UnitView", "Top"),
    Key("UnitView", "Width"),     Key("UnitView", "Height"),   Key("UnitView", "Scale"),
    Key("UnitView", "Dots"),
};

static_assert(std::none_of(std::begin(kWriteOrder), std::end(kWriteOrder),
                           [](const SettingKey* k) { return k == nullptr; }),
              "every written key is in the key table");

constexpr ColorSection kColorSections[] = {
    {"Red", &Settings::red},
    {"Green", &Settings::green},
    {"Blue", &Settings::blue},
};

// Holds the number of levels in a colour section; the levels themselves sit under the keys 0, 1, 2
// and so on.
constexpr const char kColorsKey[] = "Colors";

// Once true it stays true: no function here sets it back.
bool g_writeBackBlocked = false;

}  // namespace

namespace {

// Keeps edge within kMaxViewSide pixels of start, inclusive, on either side,
// so the view size is bounded and its arithmetic cannot overflow.
int BoundEdge(int start, int edge)
{
    const std::int64_t lowest = std::int64_t(start) - Settings::kMaxViewSide;
    // The -1 is there because edges are inclusive: an edge at start + kMaxViewSide - 1 gives a
    // view of exactly kMaxViewSide pixels.
    const std::int64_t highest = std::int64_t(start) + Settings::kMaxViewSide - 1;
    const std::int64_t bounded = std::clamp<std::int64_t>(edge, lowest, highest);
    // With start near an int limit the 64-bit bounds may lie outside int, so the result is cut
    // once more before the cast.
    return int(std::clamp<std::int64_t>(bounded, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void Settings::ComputeViewSize()
{
    // Both edges belong to the view: left 10 and right 19 make a width of 10. The int arithmetic
    // relies on edges already bounded, as ReadSettings does with BoundEdge.
    viewWidth = viewRight - viewLeft + 1;
    viewHeight = viewBottom - viewTop + 1;
}

std::span<const SettingKey> SettingKeys()
{
    return kKeys;
}

std::span<const SettingKey* const> SettingWriteOrder()
{
    return kWriteOrder;
}

std::span<const ColorSection> ColorSections()
{
    return kColorSections;
}

Settings ReadSettings(const IniFile& ini)
{
    Settings s;
    for (const SettingKey& k : kKeys) {
        // A skipped key keeps the value a new Settings starts with, although it may still be
        // written on a save.
        if (!k.readAtStart)
            continue;
        const QString section = QString::fromLatin1(k.section);
        const QString key = QString::fromLatin1(k.key);
        std::visit(
            [&](auto member) {
                // The field still holds its initial value here, and the reads below pass it as the
                // default for a missing key.
                auto& field = s.*member;
                using Field = std::remove_reference_t<decltype(field)>;
                // if constexpr compiles only the branch that fits the member's type; a type other
                // than int or bool is read as a string.
                if constexpr (std::is_same_v<Field, int>)
                    field = ini.ReadInteger(section, key, field);
                else if constexpr (std::is_same_v<Field, bool>)
                    field = ini.ReadBool(section, key, field);
                else
                    field = ini.ReadString(section, key, field);
            },
            k.member);
    }
    for (const ColorSection& c : kColorSections) {
        const QString section = QString::fromLatin1(c.section);
        ColorLevels& levels = s.*(c.member);
        // A missing count means kMaxLevels, and a larger one is cut to it, which keeps the loop
        // inside the array. A negative count passes through and the loop then reads nothing.
        levels.count = std::min(ini.ReadInteger(section, QString::fromLatin1(kColorsKey), ColorLevels::kMaxLevels),
                                ColorLevels::kMaxLevels);
        for (int i = 0; i < levels.count; ++i)
            levels.levels[static_cast<size_t>(i)] =
                ini.ReadInteger(section, QString::number(i), ColorLevels::kDefaultLevels[static_cast<size_t>(i)]);
    }
    // Runs after the whole table is read, because each far edge is bounded against its near edge,
    // and before ComputeViewSize, whose subtraction could otherwise overflow.
    s.viewRight = BoundEdge(s.viewLeft, s.viewRight);
    s.viewBottom = BoundEdge(s.viewTop, s.viewBottom);
    s.ComputeViewSize();
    return s;
}

Settings LoadSettings(const QString& path, QString* problem)
{
    IniFile ini;
    // Any failure leaves it empty: every key takes its default.
    const IniFile::LoadStatus status = ini.Load(path);
    if (problem != nullptr) {
        // Cleared first, so after the call a text that is not empty means the file was there but
        // was not used.
        problem->clear();
        if (status == IniFile::LoadStatus::TooLarge)
            *problem = QStringLiteral("%1: larger than the %2 bytes a settings file may have; not read, and "
                                      "left as it is")
                           .arg(path)
                           .arg(IniFile::kMaxFileBytes);
        else if (status == IniFile::LoadStatus::Unreadable)
            *problem = QStringLiteral("%1: cannot be read; left as it is").arg(path);
    }
    return ReadSettings(ini);
}

void WriteSettings(IniFile& ini, const Settings& s)
{
    for (const SettingKey* k : kWriteOrder) {
        const QString section = QString::fromLatin1(k->section);
        const QString key = QString::fromLatin1(k->key);
        std::visit(
            [&](auto member) {
                const auto& field = s.*member;
                using Field = std::remove_cvref_t<decltype(field)>;
                if constexpr (std::is_same_v<Field, int>)
                    ini.WriteInteger(section, key, field);
                else if constexpr (std::is_same_v<Field, bool>)
                    ini.WriteBool(section, key, field);
                else
                    ini.WriteString(section, key, field);
            },
            k->member);
    }
    // Levels past the count are not written, nor are they removed here from what the ini already
    // holds.
    for (const ColorSection& c : kColorSections) {
        const QString section = QString::fromLatin1(c.section);
        const ColorLevels& levels = s.*(c.member);
        // A count read from a hand-edited file may be negative; it is written
        // back as read. Only up to kMaxLevels levels exist.
        ini.WriteInteger(section, QString::fromLatin1(kColorsKey), levels.count);
        for (int i = 0; i < std::min(levels.count, ColorLevels::kMaxLevels); ++i)
            ini.WriteInteger(section, QString::number(i), levels.levels[static_cast<size_t>(i)]);
    }
}

FileResult SaveSettings(const QString& path, const Settings& settings)
{
    // Checked before the file is touched, so a blocked save leaves it as it was.
    if (g_writeBackBlocked)
        return Failure(FileError::Failed, QStringLiteral("not written after a fatal error"));
    IniFile ini;
    const IniFile::LoadStatus status = ini.Load(path);
    // A failed load leaves ini empty; saving that would replace the user's file with only the keys
    // written here. Other statuses go on to the save.
    if (status == IniFile::LoadStatus::Unreadable)
        return Failure(FileError::Failed,
                       QStringLiteral("%1: the file cannot be read, so it is not replaced").arg(path));
    if (status == IniFile::LoadStatus::TooLarge)
        return Failure(FileError::TooLarge,
                       QStringLiteral("%1: the file is larger than the %2 bytes the program reads, so it "
                                      "is not replaced")
                           .arg(path)
                           .arg(IniFile::kMaxFileBytes));
    // Written over the loaded contents, so keys outside kWriteOrder, such as AnimeURL, are not
    // overwritten with values from settings.
    WriteSettings(ini, settings);
    FileResult saved = ini.Save(path);
    if (!saved)
        saved.reason = QStringLiteral("%1: %2").arg(path, saved.reason);
    return saved;
}

void BlockSettingsWriteBack()
{
    g_writeBackBlocked = true;
}

bool SettingsWriteBackBlocked()
{
    return g_writeBackBlocked;
}

namespace {

// The band of the window by which it is dragged (the top 37 rows, y 0..36),
// and how much of it must lie on one screen for the user to grab it.
constexpr int kDragBandRows = 37;
constexpr std::int64_t kMinGrabWidth = 100;
constexpr std::int64_t kMinGrabHeight = 20;
// Largest distance of a relocated window from the primary screen's top left corner, on each axis.
constexpr int kDefaultOffset = 100;

// Overlap of two spans in 64 bits: stored positions come from a text file and
// may be near the int limits.
std::int64_t Overlap(std::int64_t a0, std::int64_t a1, std::int64_t b0, std::int64_t b1)
{
    // The end of each span is exclusive, and spans that do not meet give 0 rather than a negative
    // length. For 1850..2650 and 0..1920 the result is 1920 - 1850 = 70.
    return std::max<std::int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
}

}  // namespace

// Returns the stored position if enough of the drag band lies on one screen, otherwise a place
// near the primary screen's corner. An 800x600 window stored at (1850, 500) shows only 70 columns
// on a single 1920x1080 screen at the origin, fewer than 100, so it moves to (100, 100).
QPoint PlaceOnScreen(QPoint stored, QSize windowSize, const QList<QRect>& screens, QRect primary)
{
    if (screens.isEmpty())
        return stored;
    const std::int64_t x0 = stored.x();
    const std::int64_t y0 = stored.y();
    const std::int64_t bandW = std::max(1, windowSize.width());
    const std::int64_t bandH = std::clamp(windowSize.height(), 1, kDragBandRows);
    // A window smaller than the grab size could never meet the full minimum, so it only has to be
    // wholly visible in that direction: one 60 wide needs 60 columns.
    const std::int64_t needW = std::min(kMinGrabWidth, bandW);
    const std::int64_t needH = std::min(kMinGrabHeight, bandH);
    for (const QRect& screen : screens) {
        const std::int64_t sx = screen.x();
        const std::int64_t sy = screen.y();
        // Adding the width gives the exclusive end that Overlap expects; QRect::right() would be
        // one less.
        const std::int64_t w = Overlap(x0, x0 + bandW, sx, sx + screen.width());
        const std::int64_t h = Overlap(y0, y0 + bandH, sy, sy + screen.height());
        // Each screen is judged alone, so parts of the band on two screens are not added up. With
        // y at -10 a full band still shows 27 rows and passes; at -20 it shows 17 and fails.
        if (w >= needW && h >= needH)
            return stored;
    }
    // The offset shrinks with the room left: a window 1900 wide on a 1920 screen gets 20, and one
    // wider than the screen gets 0, which keeps its left edge visible.
    const int dx = std::clamp(primary.width() - windowSize.width(), 0, kDefaultOffset);
    const int dy = std::clamp(primary.height() - windowSize.height(), 0, kDefaultOffset);
    return QPoint(primary.x() + dx, primary.y() + dy);
}

}  // namespace frameloom
