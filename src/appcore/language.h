#pragma once
// The language of the program's texts, chosen at run time.
//
// Every language is one message file in a data folder (data_files.h), named
// after the executable with the language code before the extension:
// Frameloom.ja.MSG, Frameloom.en.MSG. A translator adds a language by putting
// Frameloom.<code>.MSG into any data folder (beside the program, the user's
// ~/.local/share/frameloom, or share/frameloom of the installed program).
//
// Which file is used, afresh at every read:
// 1. the requested language (`Frameloom --lang`, else the settings key
//    `Application`/`Language`) when its file exists;
// 2. otherwise a single Frameloom.MSG by the executable's own rule (beside it
//    or in "Color"): a portable copy that carries one language;
// 3. otherwise the user's locale: LANGUAGE's list (unless the locale is C),
//    then LC_ALL, LC_MESSAGES, LANG, the first that is set; "ja_JP.UTF-8"
//    tries ja_JP, then ja. Japanese for ja*, English when nothing matches;
// 4. no file at all: the executable's own rule's path, which does not exist,
//    so every text reads as its default.
// A file so chosen that exists but cannot be used (unreadable, over the size
// an INI file may have, empty, or holding none of the texts the program
// reads: garbage) is passed over for the next language that has a usable
// file (the locale's, English, then any), and failing those for the English
// texts built into the program; the choice says which file was passed over
// and why, for the window to say so.

#include <QString>
#include <QStringList>

#include <functional>

class QCoreApplication;

namespace frameloom {

struct DataLocations;

// The language every locale falls back to.
inline constexpr const char kFallbackLanguage[] = "en";

// "ja", "en", "pt_BR": two or three lower-case letters, optionally '_' and a
// two-letter upper-case region. Anything else (a path, "../x") is no code.
bool IsLanguageCode(const QString& code);

// Looks up an environment variable; empty when unset.
using EnvironmentLookup = std::function<QString(const char* name)>;
EnvironmentLookup ProcessEnvironment();

// The language codes the locale asks for, most wanted first, each region
// variant followed by its bare language: LANG=ja_JP.UTF-8 -> {ja_JP, ja}.
// Empty for the C and POSIX locales and when nothing is set.
QStringList LocaleLanguages(const EnvironmentLookup& environment);

// <base>.<code>.MSG in the data folders; empty when none.
QString LanguageMessageFile(const DataLocations& locations, const QString& code);
// The codes of every language that has a message file, sorted.
QStringList AvailableLanguages(const DataLocations& locations);

struct MessageFileChoice {
    QString path;      // the message file; may not exist (rule 4)
    QString language;  // its language code; empty when unknown
    // The file passed over and why, in English words ("/usr/share/frameloom/
    // Frameloom.en.MSG: holds none of the program's texts"); empty when the
    // rules' first choice is used.
    QString problem;
};

// The English message file built into the program (a Qt resource), for when
// no message file can be used.
inline constexpr char kBuiltInMessageFile[] = ":/frameloom/Frameloom.en.MSG";

// Why the message file at path cannot give the program its texts (it is
// unreadable, too large, or holds none of the texts the program reads); empty
// when it can, and for a path where there is no file at all.
QString MessageFileProblem(const QString& path);
MessageFileChoice ChooseMessageFile(const DataLocations& locations, const QString& requested,
                                    const QStringList& localeLanguages);

// The language asked for by the command line or the settings; empty for the
// locale's choice. Set once at start-up, before the window reads any text.
void SetRequestedLanguage(const QString& code);
QString RequestedLanguage();

// The running program's choice (rules above, with its own locations).
MessageFileChoice CurrentMessageFile();
QString MessageFilePath();
// The language of the texts in use: the chosen file's code, a single
// Frameloom.MSG's own `Application`/`Language` key, else the locale's choice.
QString CurrentLanguage();

// `Application`/`Language` of a settings or message file; empty when absent
// or not a language code.
QString ReadLanguageKey(const QString& iniPath);

// Loads Qt's own translations for `code` (Qt's dialogs and standard buttons)
// into `app` and makes it the default locale. False when Qt has none for it,
// which is normal for English.
bool InstallQtTranslations(QCoreApplication& app, const QString& code);

// Texts in a language written with Han characters (ja, zh, ko) need fonts of
// that language for them: the font fallback asks fontconfig, whose default
// language comes from the locale, so under another locale the ideographs fell
// to whichever face holds them first (a bitmap dot font where one is
// installed). Sets FC_LANG to `code` for such a language, before the first
// text is laid out; a FC_LANG the user set stays. True when it was set.
bool PreferFontsOfLanguage(const QString& code);

}  // namespace frameloom
