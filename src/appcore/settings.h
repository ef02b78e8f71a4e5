#pragma once
// `Settings`: the values of the settings file (`ResolveDataFile(".INI")`),
// read once while the main window is constructed and written back by the
// close handler.
//
// On disk: INI text in CP932; integers as decimal text, booleans "1"/"0" (any
// non-zero integer reads as true), strings verbatim. A missing file, section
// or key, or a value that is not a number where one is expected, yields the
// default below; nothing is reported.

#include "fileio/file_result.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <span>
#include <variant>

namespace frameloom {

class IniFile;

// The address of the page from which panel animations can be obtained.
inline constexpr const char kDefaultAnimeUrl[] = "https://frameloom.example.org/panels/";

// One colour's levels (sections `Red`, `Green`, `Blue`). Held and written
// back unchanged; no command reads them.
struct ColorLevels {
    static constexpr int kMaxLevels = 4;
    static constexpr std::array<int, kMaxLevels> kDefaultLevels{0, 85, 170, 255};

    // Key `Colors`, clamped to at most kMaxLevels when read. 0 or below: no
    // levels are read or written.
    int count = kMaxLevels;
    // Keys "0" .. count-1; entries at count and beyond are not used.
    std::array<int, kMaxLevels> levels = kDefaultLevels;

    bool operator==(const ColorLevels&) const = default;
};

struct Settings {
    // [MainForm]
    int top = 100;
    int left = 100;
    QString caption = QStringLiteral("Default Caption");
    bool initMax = false;
    // [Panel]
    QString panelFile = QStringLiteral("Panel.bmp");  // carried through unchanged
    int infoLeft = 45;                                // carried through unchanged
    int infoTop = 60;                                 // carried through unchanged
    int infoRight = 247;                              // carried through unchanged
    int infoBottm = 96;                               // carried through unchanged
    int viewLeft = 45;
    int viewTop = 97;
    int viewRight = 247;   // inclusive
    int viewBottom = 151;  // inclusive
    int width = 160;       // frame width; the LARGE/SMALL toggle sets 256 or 64
    int height = 54;       // frame height; no command changes it
    int pixelWidth = 46;   // carried through unchanged
    int pixelHeight = 34;  // carried through unchanged
    int pixelSpace = 12;   // carried through unchanged
    // [Directory]
    QString dirPanelIn;  // carried through; empty: no folder of another system
    QString dirPicIn;    // written only: the folder of the last imported source file
    QString dirImg;      // written only: the folder of the last loaded or saved panel file
    // [URL] (never written)
    QString animeUrl = QString::fromLatin1(kDefaultAnimeUrl);
    // [Effect] (never written; a user adds StableApply=0 to turn it off)
    // Apply to all reduces each frame against the one before, so still parts
    // of an animation keep their colours (ApplyOptions::stable); off, every
    // frame is reduced alone as before.
    bool stableApply = true;
    // [UnitView]: the unit view window as the user left it, so it reopens
    // there. A width or height of 0 means no place kept yet.
    bool unitViewOpen = false;
    int unitViewLeft = 0;
    int unitViewTop = 0;
    int unitViewWidth = 0;
    int unitViewHeight = 0;
    int unitViewScale = 3;
    bool unitViewDots = true;
    // [Red], [Green], [Blue]
    ColorLevels red;
    ColorLevels green;
    ColorLevels blue;

    // The view rectangle is at most this many pixels on a side: each picture
    // of the view's size costs three bytes a pixel, and the window holds
    // several. A stored right or bottom edge further from its left or top
    // edge is moved in when read (so is one further before it).
    static constexpr int kMaxViewSide = 4096;

    // Derived right after reading; the LARGE/SMALL toggle recomputes them.
    int viewWidth = 203;  // viewRight - viewLeft + 1
    int viewHeight = 55;  // viewBottom - viewTop + 1
    void ComputeViewSize();

    bool operator==(const Settings&) const = default;
};

// The key table: every scalar key of the file with the member it fills. Read
// in this order (entries with readAtStart false are skipped); the colour
// sections follow it.
struct SettingKey {
    const char* section;
    const char* key;
    std::variant<int Settings::*, bool Settings::*, QString Settings::*> member;
    bool readAtStart;  // false: written only (`DirPicIn`, `DirImg`)
    bool writtenBack;  // false: `URL`/`AnimeURL`, `Effect`/`StableApply`
};
std::span<const SettingKey> SettingKeys();
// The order in which the close handler writes the scalar keys:
// `MainForm`, `Panel`, then `Directory` as `DirPicIn`, `DirImg`, `DirPanelIn`,
// then `UnitView`.
std::span<const SettingKey* const> SettingWriteOrder();

struct ColorSection {
    const char* section;
    ColorLevels Settings::*member;
};
// `Red`, `Green`, `Blue`, in reading and writing order.
std::span<const ColorSection> ColorSections();

// Reads every key of the table from `ini`, bounds the view rectangle and
// computes the view size.
Settings ReadSettings(const IniFile& ini);
// Reads the settings file at `path`; missing or unreadable gives defaults.
// problem (may be null) is set when a file exists but was not read (too
// large, unreadable, not a regular file), for a caution; it stays empty for a
// missing file, which is the normal first start.
Settings LoadSettings(const QString& path, QString* problem = nullptr);

// Writes the keys of SettingWriteOrder into `ini`, in that order.
void WriteSettings(IniFile& ini, const Settings& settings);
// The close handler's write-back to the settings file at `path`.
// The file's other lines are kept. All keys are committed at once through an
// atomic replace with every byte checked, so the file is never left
// half-written, not even on a full disk. Fails, with the file untouched and
// the reason in words for the caution "The settings file could not be
// written.", when the folder is missing, the file is read-only, not readable
// or too large to read (it is never replaced by one that lost its contents),
// when the result would be too large to read back, when the disk refuses the
// bytes, or after BlockSettingsWriteBack().
FileResult SaveSettings(const QString& path, const Settings& settings);

// After a fatal error the program ends without writing the settings back;
// from this call on SaveSettings writes nothing.
void BlockSettingsWriteBack();
bool SettingsWriteBackBlocked();

// Where the main window opens: `stored` (its top-left from `Left`/`Top`)
// unless that leaves its drag band (the top rows by which it is moved) with
// too little on any screen to grab; then a position on the primary screen,
// 100 pixels in from its top-left corner where the window fits.
// `screens` are the available geometries of all screens; `primary` is the
// primary screen's. No screens: `stored` unchanged.
QPoint PlaceOnScreen(QPoint stored, QSize windowSize, const QList<QRect>& screens, QRect primary);

}  // namespace frameloom
