#pragma once

// The dot fonts the tests pin by their packaged file, so that a test draws
// with exactly that font whatever else the machine has installed.
// scripts/install-deps installs the packages.

#include <QFile>
#include <QFontDatabase>
#include <QString>

#include <gtest/gtest.h>

namespace frameloom::test {

struct PackagedFont {
    const char* file;
    const char* package;
};

inline constexpr PackagedFont kMisakiGothic{"/usr/share/fonts/truetype/misaki/misaki_gothic.ttf", "fonts-misaki"};
inline constexpr PackagedFont kMisakiMincho{"/usr/share/fonts/truetype/misaki/misaki_mincho.ttf", "fonts-misaki"};
inline constexpr PackagedFont kUnifont{"/usr/share/fonts/opentype/unifont/unifont.otf", "fonts-unifont"};

// Registers the font's file with the application's font database and gives
// its family. A missing file fails the calling test, naming the package;
// the family is then empty. Needs a QGuiApplication.
inline QString PackagedFontFamily(const PackagedFont& font)
{
    if (!QFile::exists(QLatin1String(font.file))) {
        ADD_FAILURE() << font.file << " is missing: install " << font.package << " (scripts/install-deps does)";
        return {};
    }
    const int id = QFontDatabase::addApplicationFont(QLatin1String(font.file));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        ADD_FAILURE() << font.file << " could not be loaded as a font";
        return {};
    }
    return families.first();
}

}  // namespace frameloom::test
