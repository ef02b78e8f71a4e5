/*
 * Tests how the program settles on a language and a message file, and what follows from that
 * choice for Qt's own texts and for fonts. Environment() turns a map into a variable lookup,
 * LocaleLanguages() makes a list of languages from it, and ChooseMessageFile() matches that list
 * and a requested language against the files on disk. InstalledProgram starts with a Japanese and
 * an English file, and the tests add, replace or damage files to move the choice. The last groups
 * touch state of the whole process, namely the application's translators and FC_LANG.
 */
#include "desktop_fixture.h"

#include "appcore/ini_file.h"
#include "appcore/language.h"
#include "encoding/cp932.h"

#include <QCoreApplication>
#include <QMap>

namespace frameloom {
namespace {

using test::FakeProgram;
using test::WriteFile;

EnvironmentLookup Environment(const QMap<QString, QString>& values)
{
    // The map is captured by value, so the lookup stays valid after the caller's map is gone. A
    // name not in the map gives an empty string, so unset and empty look the same to the code that
    // asks.
    return [values](const char* name) { return values.value(QString::fromLatin1(name)); };
}

// An installed program with the Japanese and English message files.
struct InstalledProgram : FakeProgram {
    InstalledProgram()
    {
        // An empty file would be passed over as holding no texts, so both files carry at least the
        // key that names their language.
        WriteFile(installed("Frameloom.ja.MSG"), "[Application]\nLanguage=ja\n");
        WriteFile(installed("Frameloom.en.MSG"), "[Application]\nLanguage=en\n");
    }
    // Joins the chosen file's name and its language code, such as "Frameloom.ja.MSG ja", so one
    // comparison checks both. The folder is left out because it differs from run to run, and so is
    // the choice's problem text.
    QString Chosen(const QMap<QString, QString>& environment, const QString& requested = {}) const
    {
        const MessageFileChoice choice =
            ChooseMessageFile(locations, requested, LocaleLanguages(Environment(environment)));
        return QFileInfo(choice.path).fileName() + " " + choice.language;
    }
};

TEST(Language, TheLocaleChoosesTheMessageFile)
{
    struct Case {
        QMap<QString, QString> environment;
        const char* expected;
    };
    // Traced for LANG=fr_FR.UTF-8 with LANGUAGE=fr:ja:en: fr has no file, ja has one and is taken,
    // and en is never reached. What follows the dot in a locale name plays no part, so ja_JP.eucJP
    // and ja_JP.UTF-8 choose alike. A value that is no locale name ends at English, as an empty
    // environment does.
    const Case cases[] = {
        {{{"LANG", "ja_JP.UTF-8"}}, "Frameloom.ja.MSG ja"},
        {{{"LANG", "ja_JP.eucJP"}}, "Frameloom.ja.MSG ja"},
        {{{"LANG", "ja"}}, "Frameloom.ja.MSG ja"},
        {{{"LANG", "en_US.UTF-8"}}, "Frameloom.en.MSG en"},
        {{{"LANG", "en_GB"}}, "Frameloom.en.MSG en"},
        {{{"LANG", "de_DE.UTF-8"}}, "Frameloom.en.MSG en"},  // no German file: English
        {{{"LANG", "C"}}, "Frameloom.en.MSG en"},
        {{{"LANG", "C.UTF-8"}}, "Frameloom.en.MSG en"},
        {{{"LANG", "POSIX"}}, "Frameloom.en.MSG en"},
        {{}, "Frameloom.en.MSG en"},
        {{{"LANG", "../../etc/passwd"}}, "Frameloom.en.MSG en"},
        // LC_ALL before LC_MESSAGES before LANG; an empty one counts as unset.
        {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}}, "Frameloom.ja.MSG ja"},
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", "C"}}, "Frameloom.en.MSG en"},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, "Frameloom.ja.MSG ja"},
        {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}}, "Frameloom.ja.MSG ja"},
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", ""}}, "Frameloom.ja.MSG ja"},
        // LANGUAGE's list comes first, except in the C locale.
        {{{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "en"}}, "Frameloom.en.MSG en"},
        {{{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "fr:ja:en"}}, "Frameloom.ja.MSG ja"},
        {{{"LANG", "C"}, {"LANGUAGE", "ja"}}, "Frameloom.en.MSG en"},
    };
    InstalledProgram program;
    for (const Case& c : cases)
        EXPECT_EQ(program.Chosen(c.environment).toStdString(), c.expected)
            << "LANG=" << c.environment.value("LANG").toStdString()
            << " LC_ALL=" << c.environment.value("LC_ALL").toStdString()
            << " LC_MESSAGES=" << c.environment.value("LC_MESSAGES").toStdString()
            << " LANGUAGE=" << c.environment.value("LANGUAGE").toStdString();
}

TEST(Language, ATranslatorAddsALanguageByDroppingAMessageFileIntoADataFolder)
{
    InstalledProgram program;
    // The same question before and after the file is written: the folders have to be looked at
    // anew for each choice.
    EXPECT_EQ(program.Chosen({{"LANG", "de_DE.UTF-8"}}), "Frameloom.en.MSG en");
    WriteFile(program.userData("Frameloom.de.MSG"), "[Application]\nLanguage=de\n");
    EXPECT_EQ(program.Chosen({{"LANG", "de_DE.UTF-8"}}), "Frameloom.de.MSG de");
    // There is no file for de_AT yet, so the region is dropped and the file for de serves.
    EXPECT_EQ(program.Chosen({{"LANG", "de_AT.UTF-8"}}), "Frameloom.de.MSG de");
    // A region's own file is preferred to the language's.
    WriteFile(program.installed("Frameloom.de_AT.MSG"), "[Application]\nLanguage=de_AT\n");
    // The region's file lies in the installed folder and the general one in the user's, so the
    // closer match counts for more than the folder.
    EXPECT_EQ(program.Chosen({{"LANG", "de_AT.UTF-8"}}), "Frameloom.de_AT.MSG de_AT");
    // One sorted list made from both folders, with a region's file as an entry of its own.
    EXPECT_EQ(AvailableLanguages(program.locations), QStringList({"de", "de_AT", "en", "ja"}));
}

TEST(Language, AskedForLanguageBeatsAPortableCopysOwnFileWhichBeatsTheLocale)
{
    InstalledProgram program;
    // The locale stays Japanese through most of the test, so an English result shows that
    // something else won.
    const QMap<QString, QString> japanese{{"LANG", "ja_JP.UTF-8"}};
    EXPECT_EQ(program.Chosen(japanese, "en"), "Frameloom.en.MSG en");
    EXPECT_EQ(program.Chosen(japanese, "fr"), "Frameloom.ja.MSG ja");     // no such file: the locale's
    EXPECT_EQ(program.Chosen(japanese, "../ja"), "Frameloom.ja.MSG ja");  // not a code: ignored

    // One Frameloom.MSG beside the program, as a portable copy carries it;
    // its language is its own key, else the locale's choice.
    WriteFile(program.bin("Frameloom.MSG"), "[Application]\nLanguage=en\n");
    EXPECT_EQ(program.Chosen(japanese), "Frameloom.MSG en");
    // A requested language passes over the portable copy's file and finds the installed one.
    EXPECT_EQ(program.Chosen(japanese, "ja"), "Frameloom.ja.MSG ja");
    // A file of texts that does not name its language.
    WriteFile(program.bin("Frameloom.MSG"), "[Application]\nDefaultFont=Sans\n");
    // The texts come from the portable file, but the code comes from what the locale would have
    // chosen: ja here, and en for the C locale below.
    EXPECT_EQ(program.Chosen(japanese), "Frameloom.MSG ja");
    EXPECT_EQ(program.Chosen({{"LANG", "C"}}), "Frameloom.MSG en");
}

TEST(Language, NoMessageFileAnywhereGivesTheProgramsOwnPathWhichReadsAsDefaults)
{
    FakeProgram program;
    // Japanese is both requested and first in the locale's list, yet neither can help without a
    // file. This differs from files that exist but are all unusable, which lead to the built-in
    // texts.
    const MessageFileChoice choice = ChooseMessageFile(program.locations, "ja", {"ja"});
    EXPECT_EQ(choice.path, program.bin("Color/Frameloom.MSG"));
    EXPECT_EQ(choice.language, "");
}

TEST(Language, CodesAreShortLettersWithAnOptionalRegion)
{
    for (const char* good : {"ja", "en", "de", "fil", "pt_BR", "zh_TW"})
        EXPECT_TRUE(IsLanguageCode(good)) << good;
    // Letter case and separator count: ja_jp and ja-JP fail where pt_BR passes. A locale name has
    // to lose its encoding before it can pass. The dots and slashes matter because the code
    // becomes part of a file name.
    for (const char* bad : {"", "j", "JA", "ja_jp", "ja-JP", "ja_JP.UTF-8", "../ja", "ja/..", "japanese", "e n"})
        EXPECT_FALSE(IsLanguageCode(bad)) << bad;
}

TEST(Language, MessageFilesOfOtherNamesAreNoLanguages)
{
    FakeProgram program;
    // The files are empty and ja is still listed, so the list goes by file name alone and does not
    // promise that a file can be used.
    for (const char* name : {"Frameloom.ja.MSG", "Frameloom..MSG", "Frameloom.x.y.MSG", "Other.de.MSG", "Frameloom.MSG",
                             "Frameloom.fr.msg.bak"})
        WriteFile(program.installed(name), "");
    EXPECT_EQ(AvailableLanguages(program.locations), QStringList({"ja"}));
}

TEST(Language, TheSettingsKeyIsReadFromTheApplicationSection)
{
    FakeProgram program;
    const QString ini = program.path("Frameloom.INI");
    // Another section holds the same key first, with another value, so a reader that ignored
    // sections would answer "en".
    WriteFile(ini, "[MainForm]\r\nLanguage=en\r\n[Application]\r\nLanguage=ja\r\n");
    EXPECT_EQ(ReadLanguageKey(ini), "ja");
    WriteFile(ini, "[Application]\r\nLanguage=\r\n");
    EXPECT_EQ(ReadLanguageKey(ini), "");
    // A value that is no language code reads like an empty one or a missing file, so the caller
    // gets either a well-formed code or nothing.
    WriteFile(ini, "[Application]\r\nLanguage=/etc/x\r\n");
    EXPECT_EQ(ReadLanguageKey(ini), "");
    EXPECT_EQ(ReadLanguageKey(program.path("missing.INI")), "");
}

TEST(Language, EachShippedMessageFileNamesItsLanguageAndSaysWhyTheWebPageDidNotOpen)
{
    const struct {
        const char* path;
        const char* code;
    } files[] = {{FRAMELOOM_MSG_JA, "ja"}, {FRAMELOOM_MSG_EN, "en"}};
    for (const auto& f : files) {
        EXPECT_EQ(ReadLanguageKey(f.path), f.code) << f.path;
        IniFile ini;
        ASSERT_EQ(ini.Load(f.path), IniFile::LoadStatus::Loaded) << f.path;
        // The address is put in place of %1; a translated text that lost it could not tell the
        // user which page failed to open.
        for (const char* key : {"NoBrowser", "NotWebAddress"}) {
            const QString text = ini.ReadString("DialogMessage", key, "");
            EXPECT_TRUE(text.contains("%1")) << f.path << " " << key;
        }
    }
}

TEST(Language, QtsOwnButtonsSpeakTheChosenLanguage)
{
    // The translators go onto the running application and are not removed here, so tests that run
    // later in the same process may see Japanese Qt texts.
    ASSERT_TRUE(InstallQtTranslations(*QCoreApplication::instance(), "ja"))
        << "Qt's Japanese translations (qt6-translations-l10n) are missing";
    // translate() gives back the source text when it finds no translation, so "Cancel" here would
    // mean that nothing was installed.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
    // The file dialogs' own labels too.
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
    EXPECT_FALSE(InstallQtTranslations(*QCoreApplication::instance(), "../ja"));
}

// Japanese texts under an English or C locale drew their kanji in a bitmap
// dot font (the first installed face that holds them): the font fallback
// follows fontconfig's language, which is told the texts' one.
TEST(Language, TextsWrittenWithHanCharactersAskForFontsOfTheirLanguage)
{
    // qgetenv() gives an empty value both for an unset variable and for an empty one, so whether
    // it was set is kept separately for the restore at the end.
    const QByteArray kept = qgetenv("FC_LANG");
    const bool wasSet = qEnvironmentVariableIsSet("FC_LANG");
    struct Case {
        const char* code;
        const char* before;  // nullptr: unset
        const char* after;   // nullptr: unset
    };
    const Case
        cases[] =
            {
                {"ja", nullptr, "ja"},    {"zh_TW", nullptr, "zh-tw"}, {"ko", nullptr, "ko"},
                {"en", nullptr, nullptr}, {"de", nullptr, nullptr},    {"../ja", nullptr, nullptr},
                {"ja", "zh-cn", "zh-cn"},  // the user's own setting stays
            };
    // Each round sets its own starting state, since the round before may have left the variable
    // set.
    for (const Case& c : cases) {
        if (c.before)
            qputenv("FC_LANG", c.before);
        else
            qunsetenv("FC_LANG");
        // True means that the call itself set the variable. In the last case FC_LANG is set
        // afterwards, but it was so before, and the result is false.
        EXPECT_EQ(PreferFontsOfLanguage(QString::fromLatin1(c.code)), c.before == nullptr && c.after != nullptr)
            << c.code;
        EXPECT_EQ(qEnvironmentVariableIsSet("FC_LANG"), c.after != nullptr) << c.code;
        if (c.after) {
            EXPECT_EQ(qgetenv("FC_LANG"), QByteArray(c.after)) << c.code;
        }
    }
    if (wasSet)
        qputenv("FC_LANG", kept);
    else
        qunsetenv("FC_LANG");
}

// A message file that cannot give the texts (garbage, empty, over the size an
// INI file may have, unreadable) is passed over for another language's, and
// when none is left for the built-in English texts; the choice says which
// file was passed over and why.
TEST(Language, AMessageFileThatCannotBeUsedGivesWayToAnother)
{
    InstalledProgram program;
    const QMap<QString, QString> english{{"LANG", "en_US.UTF-8"}};
    // The garbage is given with its length because it holds zero bytes, where a plain literal
    // would end. The last file is over the limit by the ten bytes of its section line.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* why;
    } damaged[] = {
        {"garbage", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\xFF\xFE binary, no INI", 32),
         "holds none of the program's texts"},
        {"empty", QByteArray(), "holds none of the program's texts"},
        {"over the limit", "[Caption]\n" + QByteArray(int(IniFile::kMaxFileBytes), ';'), "larger than the 4 MiB"},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.name);
        // Just the English file is damaged, and each round overwrites it, so the Japanese one
        // stays usable until after the loop.
        WriteFile(program.installed("Frameloom.en.MSG"), d.bytes);
        const MessageFileChoice choice =
            ChooseMessageFile(program.locations, {}, LocaleLanguages(Environment(english)));
        EXPECT_EQ(QFileInfo(choice.path).fileName(), "Frameloom.ja.MSG");
        EXPECT_EQ(choice.language, "ja");
        EXPECT_TRUE(choice.problem.startsWith(program.installed("Frameloom.en.MSG") + ": " + d.why))
            << choice.problem.toStdString();
    }
    // Both shipped files damaged: the texts built into the program.
    WriteFile(program.installed("Frameloom.ja.MSG"), "");
    const MessageFileChoice builtIn = ChooseMessageFile(program.locations, {}, LocaleLanguages(Environment(english)));
    EXPECT_EQ(builtIn.path, QLatin1String(kBuiltInMessageFile));
    EXPECT_EQ(builtIn.language, "en");
    EXPECT_FALSE(builtIn.problem.isEmpty());
    // The fallback has to pass the same check as other message files.
    EXPECT_EQ(MessageFileProblem(builtIn.path), QString()) << "the built-in texts are usable";
    IniFile texts;
    ASSERT_EQ(texts.Load(builtIn.path), IniFile::LoadStatus::Loaded);
    EXPECT_EQ(texts.ReadString("Application", "Language", {}), "en");
    // A good file is used and nothing is said.
    WriteFile(program.installed("Frameloom.en.MSG"), "[Application]\nLanguage=en\n");
    // The Japanese file is still empty at this point, but the English one serves the locale, so
    // the unusable file is not reported.
    EXPECT_TRUE(ChooseMessageFile(program.locations, {}, LocaleLanguages(Environment(english))).problem.isEmpty());
}

}  // namespace
}  // namespace frameloom
