#pragma once

// Arguments as the system gives them. File names on Linux are bytes; Qt turns
// them into UTF-8 text and replaces bytes that are not UTF-8 by U+FFFD, so a
// name such as "out\xe9.qpl" could neither be found nor written. The command
// line keeps every such byte as a lone surrogate U+DC80..U+DCFF (the
// "surrogate escape" of other tools), which survives in a QString and turns
// back into the very byte when the name is used or printed.

#include <QByteArray>
#include <QString>

namespace frameloom {

// UTF-8 decoded; each byte that is not part of a valid UTF-8 sequence becomes
// U+DC00 + byte.
QString DecodeNativeName(const QByteArray& bytes);

// The reverse: UTF-8, with each U+DC80..U+DCFF written as its byte.
QByteArray EncodeNativeName(const QString& name);

// True when name holds escaped bytes, so that Qt cannot reach the file by it.
bool HasEscapedBytes(const QString& name);

// name with every escaped byte shown as U+FFFD, for text that is not a name
// (the words of --text).
QString WithoutEscapedBytes(const QString& text);

}  // namespace frameloom
