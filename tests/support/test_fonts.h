#pragma once

// The font the tests bring (tests/data/fonts/): a test that draws text
// registers it and asks for its family by name, so what it draws is the same
// whatever fonts the machine has installed or prefers.

#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace frameloom::test {

// Registers tests/data/fonts/DejaVuSansMono.ttf with the application's font
// database once and gives its family ("DejaVu Sans Mono"); a file that cannot
// be loaded fails the calling test and gives an empty family. Needs a
// QGuiApplication.
inline QString TestFontFamily()
{
    static const QString family = [] {
        const int id =
            QFontDatabase::addApplicationFont(QStringLiteral(FRAMELOOM_TEST_DATA "/fonts/DejaVuSansMono.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.first();
    }();
    if (family.isEmpty())
        ADD_FAILURE() << FRAMELOOM_TEST_DATA "/fonts/DejaVuSansMono.ttf could not be loaded as a font";
    return family;
}

}  // namespace frameloom::test
