// Crop editor and generator handlers. Default, inert implementation until the
// crop and generation page takes this file over.

#include "app/form1.h"

namespace frameloom {

void TForm1::connectGenerateHandlers() {}

}  // namespace frameloom
