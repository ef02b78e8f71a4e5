#pragma once

#include <QStringList>

namespace frameloom {

extern const char kPackSynopsis[];
extern const char kPackSummary[];

// pack OUT IMAGE...: a panel file of the kind OUT's extension names (or
// --format's, for OUT "-"), made from the images through WritePanelFile.
// Animations take every image in order, stills the first, a pair the first
// as its large and the second as its small picture. Images of another size
// are resampled to the frame size. Exit 0 when written; 1 when an image
// cannot be read or OUT cannot be written (over the size limit the would-be
// size and the limit are printed); kCliUsageError for an OUT that is no
// panel file or a pair without two images.
int RunPackCommand(const QStringList& arguments);

}  // namespace frameloom
