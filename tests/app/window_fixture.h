#pragma once

// Shared set-up of the widget tests that drive the real main window.

#include "app/message_catalog.h"

#include <QString>

namespace frameloom::test {

// Gives the error and caution texts their own section/key names ("Errors/1",
// "Cautions/4"), so a test can tell from the box which message was shown.
inline void NameMessagesByKey(MessageCatalog& catalog)
{
    for (size_t i = 0; i < catalog.errors.size(); ++i)
        catalog.errors[i] = QString("Errors/%1").arg(i);
    for (size_t i = 0; i < catalog.cautions.size(); ++i)
        catalog.cautions[i] = QString("Cautions/%1").arg(i);
}

}  // namespace frameloom::test
