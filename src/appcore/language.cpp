/*
 * Works out which message file supplies the program's texts and prepares Qt and fontconfig for its
 * language. CurrentMessageFile gathers the data locations, the requested code and the environment
 * and hands them to ChooseMessageFile, which tests the pick of FirstChoice with MessageFileProblem
 * and looks for another file only when that reports a problem. A code becomes part of a message
 * file's name only after IsLanguageCode has accepted it. The requested code is the one piece of
 * state kept here; the choice itself is not cached, so each call looks at the folders and files
 * again.
 */
#include "appcore/language.h"

#include "appcore/data_files.h"
#include "appcore/ini_file.h"
#include "appcore/message_catalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

#include <algorithm>

namespace frameloom {

namespace {

QString g_requestedLanguage;

QString MessageFileName(const DataLocations& locations, const QString& code)
{
    return locations.executableBaseName() + u'.' + code + QStringLiteral(".MSG");
}

// "ja_JP.UTF-8@euro" -> "ja_JP"; "C", "POSIX" and their variants -> "".
QString LanguageOfLocaleName(const QString& name)
{
    QString code = name.section(u'@', 0, 0).section(u'.', 0, 0).trimmed();
    if (code == QLatin1String("C") || code == QLatin1String("POSIX"))
        return {};
    return code;
}

// Keeps the first position of a code already in the list. "pt_BR" followed by "pt_PT" gives pt_BR,
// pt, pt_PT: the bare language comes right after its first region variant, ahead of later ones. A
// code without '_' is its own bare form and is added once.
void AddWithBareLanguage(QStringList& codes, const QString& code)
{
    if (!IsLanguageCode(code))
        return;
    if (!codes.contains(code))
        codes << code;
    const QString bare = code.section(u'_', 0, 0);
    if (!codes.contains(bare))
        codes << bare;
}

// The first of `candidates` that has a message file.
QString FirstAvailable(const DataLocations& locations, const QStringList& candidates)
{
    for (const QString& code : candidates)
        if (!LanguageMessageFile(locations, code).isEmpty())
            return code;
    return {};
}

}  // namespace

bool IsLanguageCode(const QString& code)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z]{2,3}(_[A-Z]{2})?$"));
    return pattern.match(code).hasMatch();
}

EnvironmentLookup ProcessEnvironment()
{
    return [](const char* name) { return qEnvironmentVariable(name); };
}

QStringList LocaleLanguages(const EnvironmentLookup& environment)
{
    QString locale;
    // A variable set to an empty string counts as unset and the search goes on. The first one with
    // text ends it even if it says C, so LC_ALL=C hides LANG=ja_JP.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = environment(variable);
        if (!locale.isEmpty())
            break;
    }
    const QString own = LanguageOfLocaleName(locale);
    QStringList codes;
    if (own.isEmpty())
        return codes;  // C or unset: LANGUAGE is ignored, as the C library does
    // LANGUAGE's entries go in before the locale's own language: "de:fr_CA" with LANG=ja_JP.UTF-8
    // gives de, fr_CA, fr, ja_JP, ja.
    for (const QString& entry : environment("LANGUAGE").split(u':', Qt::SkipEmptyParts))
        AddWithBareLanguage(codes, LanguageOfLocaleName(entry));
    AddWithBareLanguage(codes, own);
    return codes;
}

QString LanguageMessageFile(const DataLocations& locations, const QString& code)
{
    if (!IsLanguageCode(code))
        return {};
    return locations.findFile(MessageFileName(locations, code));
}

QStringList AvailableLanguages(const DataLocations& locations)
{
    const QString prefix = locations.executableBaseName() + u'.';
    QStringList codes;
    for (const QString& folder : locations.dataFolders()) {
        const QStringList names = QDir(folder).entryList({prefix + QStringLiteral("*.MSG")}, QDir::Files);
        for (const QString& name : names) {
            // Cuts the code out between the prefix and the four characters of ".MSG":
            // "Frameloom.ja.MSG" has 16 characters and a prefix of 10, which leaves 2, "ja". A
            // name with more in the middle, such as "Frameloom.ja.old.MSG", fails the code check.
            const QString code = name.mid(prefix.size(), name.size() - prefix.size() - 4);
            if (IsLanguageCode(code) && !codes.contains(code))
                codes << code;
        }
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

namespace {

// The rules' choice, before a file that cannot be used is passed over.
MessageFileChoice FirstChoice(const DataLocations& locations, const QString& requested,
                              const QStringList& localeLanguages)
{
    // An empty request is no language code, so it yields an empty path and falls through to the
    // next rule.
    if (const QString path = LanguageMessageFile(locations, requested); !path.isEmpty())
        return {path, requested, {}};

    const QString own = ResolveDataFile(QStringLiteral(".MSG"), locations.executablePath);
    const QString localeChoice = FirstAvailable(locations, localeLanguages + QStringList{kFallbackLanguage});
    if (QFileInfo(own).isFile()) {
        // The file's name carries no code here, so its own key tells the language; without a valid
        // key the locale's choice stands in, and that may be empty.
        const QString declared = ReadLanguageKey(own);
        return {own, declared.isEmpty() ? localeChoice : declared, {}};
    }
    if (!localeChoice.isEmpty())
        return {LanguageMessageFile(locations, localeChoice), localeChoice, {}};
    return {own, QString(), {}};
}

}  // namespace

QString MessageFileProblem(const QString& path)
{
    IniFile file;
    switch (file.Load(path)) {
    case IniFile::LoadStatus::Missing:
        return {};
    case IniFile::LoadStatus::Unreadable:
        return QStringLiteral("cannot be read");
    case IniFile::LoadStatus::TooLarge:
        // Shifting right by 20 turns bytes into MiB: 4 * 1024 * 1024 becomes 4.
        return QStringLiteral("larger than the %1 MiB a message file may have").arg(IniFile::kMaxFileBytes >> 20);
    case IniFile::LoadStatus::Loaded:
        break;
    }
    // A damaged or foreign file reads as an INI file of no known key; its
    // own language's name (`Application`/`Language`) counts as one.
    const QString absent = QStringLiteral("\u0001absent");
    // The marker serves as the default so that a key present with an empty value still counts as
    // found; an empty default could not tell the two apart. One key found is enough to accept the
    // file.
    if (file.ReadString(QStringLiteral("Application"), QStringLiteral("Language"), absent) != absent)
        return {};
    for (const CatalogKey& key : CatalogKeysRead()) {
        const QString name = key.kind == CatalogKey::Kind::List ? QStringLiteral("Items") : key.key;
        if (file.ReadString(key.section, name, absent) != absent)
            return {};
    }
    return QStringLiteral("holds none of the program's texts");
}

MessageFileChoice ChooseMessageFile(const DataLocations& locations, const QString& requested,
                                    const QStringList& localeLanguages)
{
    const MessageFileChoice first = FirstChoice(locations, requested, localeLanguages);
    const QString why = MessageFileProblem(first.path);
    // A missing file reports no problem, so rule 4's path is returned here and does not start the
    // search below.
    if (why.isEmpty())
        return first;
    const QString problem = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(first.path), why);
    QStringList languages = localeLanguages;
    languages << QString::fromLatin1(kFallbackLanguage) << AvailableLanguages(locations);
    for (const QString& code : languages) {
        const QString path = LanguageMessageFile(locations, code);
        // The file already rejected can turn up again under its own code, hence the path
        // comparison.
        if (!path.isEmpty() && path != first.path && MessageFileProblem(path).isEmpty())
            return {path, code, problem};
    }
    return {QString::fromLatin1(kBuiltInMessageFile), QString::fromLatin1(kFallbackLanguage), problem};
}

void SetRequestedLanguage(const QString& code)
{
    g_requestedLanguage = code;
}

QString RequestedLanguage()
{
    return g_requestedLanguage;
}

MessageFileChoice CurrentMessageFile()
{
    // Each call may load several files. MessageFilePath and CurrentLanguage each run the whole
    // choice, so code that needs a matching path and language should take both from one call of
    // this.
    return ChooseMessageFile(CurrentDataLocations(), g_requestedLanguage, LocaleLanguages(ProcessEnvironment()));
}

QString MessageFilePath()
{
    return CurrentMessageFile().path;
}

QString CurrentLanguage()
{
    return CurrentMessageFile().language;
}

QString ReadLanguageKey(const QString& iniPath)
{
    IniFile ini;
    if (ini.Load(iniPath) != IniFile::LoadStatus::Loaded)
        return {};
    const QString code = ini.ReadString(QStringLiteral("Application"), QStringLiteral("Language"), QString());
    return IsLanguageCode(code) ? code : QString();
}

bool InstallQtTranslations(QCoreApplication& app, const QString& code)
{
    if (!IsLanguageCode(code))
        return false;
    const QLocale locale(code);
    // Takes effect before the load, so the default locale stays changed even when the function
    // returns false.
    QLocale::setDefault(locale);
    auto* translator = new QTranslator(&app);
    // qt_<code>.qm gathers the translations of every Qt module; "pt_BR"
    // falls back to qt_pt.qm.
    if (!translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

bool PreferFontsOfLanguage(const QString& code)
{
    // A FC_LANG set to an empty string also counts as set and is left alone.
    if (!IsLanguageCode(code) || qEnvironmentVariableIsSet("FC_LANG"))
        return false;
    const QString language = code.section(QLatin1Char('_'), 0, 0);
    if (language != QLatin1String("ja") && language != QLatin1String("zh") && language != QLatin1String("ko"))
        return false;
    // fontconfig writes languages as "zh-tw", not "zh_TW".
    return qputenv("FC_LANG", code.toLower().replace(QLatin1Char('_'), QLatin1Char('-')).toLatin1());
}

}  // namespace frameloom
