#include "cli/cli_output.h"

namespace frameloom {

void PrintLine(std::FILE* out, const QString& line)
{
    const QByteArray bytes = line.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), out);
    std::fputc('\n', out);
}

}  // namespace frameloom
