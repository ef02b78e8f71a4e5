#pragma once

// File names as messages show them. A name may hold any byte but '/' and
// NUL: a newline in it would split a message line, and a terminal control
// sequence would act on the terminal. A name that needs no quoting is shown
// as it is; any other is shown in the shell's quoting, as GNU tools show it,
// so that pasting it into a shell gives back the very name:
//   a b      -> 'a b'
//   a<LF>b   -> 'a'$'\n''b'
//   out<E9>  -> 'out'$'\351'   (a byte that is not UTF-8)
//   it's     -> 'it'\''s'

#include <QString>

namespace frameloom {

// name as a message shows it. Bytes that are not UTF-8 may be held as lone
// surrogates U+DC80..U+DCFF (the command line's escape of such bytes); they
// are shown as the byte they stand for.
QString QuotedName(const QString& name);

// text in quotes always, as GNU tools quote a value they refuse ('ten',
// 'a'$'\n''b'): for arguments that are not names.
QString QuotedArgument(const QString& text);

}  // namespace frameloom
