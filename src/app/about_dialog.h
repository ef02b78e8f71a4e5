#pragma once
// The About box: the product's name and version (Label1), its copyright
// notice, the licence in words with a link to its text, the home page as a
// link, and OK (Button1). Links open in the desktop's browser.

#include "appcore/modal_seam.h"

#include <QDialog>

#include <memory>

namespace frameloom {

// Made for one showing, over owner (centred on it where windows may place
// themselves).
std::unique_ptr<QDialog> MakeAboutDialog(QWidget* owner, const AboutRequest& request);

}  // namespace frameloom
