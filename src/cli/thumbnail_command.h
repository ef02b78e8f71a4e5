#pragma once

#include <QStringList>

namespace frameloom {

extern const char kThumbnailSynopsis[];
extern const char kThumbnailSummary[];

// thumbnail IN OUT SIZE: the first picture of the panel file IN, in the
// colours the unit shows, as a PNG in OUT that fits SIZE x SIZE pixels:
// enlarged by whole pixels when it is smaller, scaled down smoothly when it
// is larger (a pair shows its large picture). For file managers' thumbnailers.
// Exit status 0; 7 when IN cannot be read or holds no readable picture (no
// OUT is written then); 1 when OUT cannot be written; kCliUsageError on bad
// arguments.
int RunThumbnailCommand(const QStringList& arguments);

}  // namespace frameloom
