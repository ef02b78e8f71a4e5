#pragma once

#include <QString>

namespace frameloom {

// The part of name from its last "." on (dot included), in lower case;
// empty when the name has no dot. ".jpeg" stays ".jpeg".
QString FileExtension(const QString& name);

}  // namespace frameloom
