#include "source/file_extension.h"

namespace frameloom {

QString FileExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    return name.mid(dot).toLower();
}

}  // namespace frameloom
