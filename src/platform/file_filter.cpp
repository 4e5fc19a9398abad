/*
 * Splits at the first bar and rejoins the patterns with spaces; text without a bar comes back
 * unchanged.
 */
#include "platform/file_filter.h"

#include <QStringList>

QString toQtNameFilter(const QString& designFilter)
{
    const qsizetype bar = designFilter.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return designFilter;
    const QString description = designFilter.left(bar);
    const QStringList patterns = designFilter.mid(bar + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // One arg call fills both places, so a "%2" inside the description stays text.
    return QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
}
