#include "encoding/cp932.h"

#include <cerrno>
#include <iconv.h>

namespace frameloom {

namespace {

// One iconv descriptor per conversion call: the files are small and this keeps
// the functions free of shared state.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    [[nodiscard]] bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    void reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

    // Converts as much of [in, in+inLeft) as possible, appending to out.
    // Returns the errno of the stop (0 when all input was consumed).
    int convert(const char*& in, size_t& inLeft, QByteArray& out)
    {
        char buffer[1024];
        while (inLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            const size_t rc = iconv(cd_, const_cast<char**>(&in), &inLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<qsizetype>(dst - buffer));
            if (rc == static_cast<size_t>(-1) && errno != E2BIG)
                return errno;
        }
        return 0;
    }

private:
    iconv_t cd_;
};

}  // namespace

QString FromCp932(const QByteArray& bytes)
{
    Converter conv("UTF-16LE", "CP932");
    if (!conv.valid())
        return QString::fromLatin1(bytes);  // no CP932 support: keep ASCII readable
    QByteArray utf16;
    utf16.reserve(bytes.size() * 2);
    const char* in = bytes.constData();
    size_t inLeft = static_cast<size_t>(bytes.size());
    while (inLeft > 0) {
        if (conv.convert(in, inLeft, utf16) == 0)
            break;
        // EILSEQ or EINVAL (truncated double-byte at the end): mark and skip
        // one byte, so the rest of the line still reads.
        const char16_t replacement = u'\xFFFD';
        utf16.append(reinterpret_cast<const char*>(&replacement), 2);
        ++in;
        --inLeft;
        conv.reset();
    }
    return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

QByteArray ToCp932(const QString& text, bool* lossless)
{
    if (lossless)
        *lossless = true;
    Converter conv("CP932", "UTF-16LE");
    if (!conv.valid()) {
        if (lossless)
            *lossless = false;
        return text.toLatin1();
    }
    QByteArray out;
    out.reserve(text.size() * 2);
    const char* in = reinterpret_cast<const char*>(text.utf16());
    size_t inLeft = static_cast<size_t>(text.size()) * 2;
    while (inLeft > 0) {
        if (conv.convert(in, inLeft, out) == 0)
            break;
        if (lossless)
            *lossless = false;
        out.append('?');
        // Skip the whole offending character: two code units for a surrogate pair.
        const char16_t unit =
            static_cast<char16_t>(static_cast<unsigned char>(in[0]) | (static_cast<unsigned char>(in[1]) << 8));
        const size_t skip = (QChar::isHighSurrogate(unit) && inLeft >= 4) ? 4 : 2;
        in += skip;
        inLeft -= skip;
        conv.reset();
    }
    return out;
}

int Cp932ByteLength(const QString& text)
{
    return static_cast<int>(ToCp932(text).size());
}

}  // namespace frameloom
