/*
 * Sorts an argument into one of three answers by looking it up in fixed lists, after reducing a
 * leading "--" to "-". The difference between the two kinds of Qt option matters to the caller,
 * which must step over the word after an option that takes a value.
 */
#include "outside/qt_options.h"

#include <QStringList>

namespace {
// Each written with one dash; Qt takes a second in front too.
const QStringList kWithValue = {
    QStringLiteral("-platform"),   QStringLiteral("-platformpluginpath"), QStringLiteral("-platformtheme"),
    QStringLiteral("-plugin"),     QStringLiteral("-qwindowgeometry"),    QStringLiteral("-qwindowicon"),
    QStringLiteral("-qwindowtitle"), QStringLiteral("-session"),          QStringLiteral("-style"),
    QStringLiteral("-stylesheet"), QStringLiteral("-display"),            QStringLiteral("-geometry"),
    QStringLiteral("-title"),      QStringLiteral("-icon"),               QStringLiteral("-name"),
};
const QStringList kAlone = {
    QStringLiteral("-reverse"), QStringLiteral("-widgetcount"), QStringLiteral("-testability"),
    QStringLiteral("-sync"),    QStringLiteral("-nograb"),      QStringLiteral("-dograb"),
};
// Those that carry their value after "=".
const QStringList kJoinedValue = {
    QStringLiteral("-style="), QStringLiteral("-stylesheet="), QStringLiteral("-qmljsdebugger="),
};

QString withOneDash(const QString& argument)
{
    // "--style" becomes "-style". Just one dash is dropped, so "---style" still matches nothing.
    return argument.startsWith(QStringLiteral("--")) ? argument.mid(1) : argument;
}

bool startsWithAny(const QString& argument, const QStringList& prefixes)
{
    for (const QString& prefix : prefixes)
        if (argument.startsWith(prefix))
            return true;
    return false;
}
}

QtOption qtOptionOf(const QString& argument)
{
    const QString option = withOneDash(argument);
    if (kWithValue.contains(option))
        return QtOption::WithValue;
    // "-style=x" is not in the exact list above and is caught here by its prefix. Its value is in
    // the same word, so it counts as standing alone.
    if (kAlone.contains(option) || startsWithAny(option, kJoinedValue))
        return QtOption::Alone;
    return QtOption::None;
}
