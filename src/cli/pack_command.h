#pragma once

#include <QStringList>

namespace frameloom {

// pack OUT IMAGE...: a panel file of the kind OUT's extension names, made from
// the images through WritePanelFile. Animations take every image in order,
// stills the first, a pair the first as its large and the second as its small
// picture. Images of another size are resampled to the frame size. The exit
// status is the writer's result (0 or 1); over the size limit the would-be
// size and the limit are printed.
int RunPackCommand(const QStringList& arguments);

}  // namespace frameloom
