/*
 * Keeps one table of Qt's command-line options and derives two things from it: an argument list
 * with those options taken out, and a help section. Whether a table row has a value name decides
 * whether the filter also drops the argument after the option.
 */
#include "appcore/qt_options.h"

namespace frameloom {

namespace {

// A null second field marks a flag; on an option that takes a value it would leave that value
// behind as an ordinary argument.
constexpr QtOption kQtOptions[] = {
    {"platform", "NAME[:OPTIONS]", "the platform plugin: xcb, wayland, offscreen, ..."},
    {"platformpluginpath", "PATH", "where platform plugins are looked for"},
    {"platformtheme", "THEME", "the platform theme (its file dialogs among other things)"},
    {"plugin", "PLUGIN", "an extra plugin to load"},
    {"qwindowgeometry", "GEOMETRY", "the first window's geometry"},
    {"qwindowicon", "ICON", "the windows' icon"},
    {"qwindowtitle", "TITLE", "the first window's title"},
    {"reverse", nullptr, "right-to-left layout"},
    {"session", "SESSION", "restore the session"},
    {"style", "STYLE", "the widget style"},
    {"stylesheet", "FILE", "a style sheet"},
    {"widgetcount", nullptr, "report the widgets left at the end"},
    {"qmljsdebugger", "PORT", "the QML debugger"},
    {"display", "HOST:SCREEN", "the X11 display (instead of $DISPLAY)"},
    {"geometry", "GEOMETRY", "the first window's geometry (X11)"},
    {"fontengine", "ENGINE", "the font engine"},
    {"dialogs", "KIND", "the kind of file dialogs"},
};

// Matches the whole name, case included; null means the option is not Qt's.
const QtOption* Find(QStringView name)
{
    for (const QtOption& option : kQtOptions)
        if (name == QLatin1String(option.name))
            return &option;
    return nullptr;
}

}  // namespace

std::span<const QtOption> QtOptions()
{
    // The span views a constant table, so it stays valid for the whole run.
    return kQtOptions;
}

QStringList WithoutQtOptions(const QStringList& arguments)
{
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // The "--" itself is kept too, since mid(i) starts at it.
        if (i > 0 && argument == QLatin1String("--")) {
            kept << arguments.mid(i);
            break;
        }
        // A lone "-" is too short to be an option and is kept.
        if (i == 0 || !argument.startsWith(u'-') || argument.size() < 2) {
            kept << argument;
            continue;
        }
        // For "--style=X" this gives "style=X", which the cut at the equals sign reduces to
        // "style".
        QStringView name = QStringView(argument).mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = name.indexOf(u'=');
        const bool valueAttached = equals >= 0;
        if (valueAttached)
            name = name.left(equals);
        const QtOption* option = Find(name);
        if (option == nullptr) {
            kept << argument;
            continue;
        }
        if (option->valueName != nullptr && !valueAttached)
            ++i;  // its value is the next argument
    }
    return kept;
}

QString QtOptionsHelp()
{
    QString help = QStringLiteral("Qt's own options:\n");
    for (const QtOption& option : kQtOptions) {
        QString left = QStringLiteral("-") + QLatin1String(option.name);
        if (option.valueName != nullptr)
            left += u' ' + QLatin1String(option.valueName);
        // The negative width pads on the right, so descriptions line up after 30 characters.
        help += QStringLiteral("  %1  %2\n").arg(left, -30).arg(QLatin1String(option.description));
    }
    return help;
}

}  // namespace frameloom
