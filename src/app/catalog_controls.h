#pragma once
// Putting the message catalogue's control texts onto the window's widgets.

#include "appcore/message_catalog.h"

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

namespace frameloom {

// Finds a control of the main window by object name; null when there is none.
using ControlLookup = std::function<QObject*(const QString& objectName)>;

// Puts the catalogue's control texts onto the controls, in read order.
// Captions go to QLabel/QAbstractButton/QAction/QGroupBox text, or to a "text"
// property (custom panels); hints to the tool tip; list items to a QComboBox
// or QListWidget. Returns the names of controls the lookup did not find, each
// once, in first-use order (those texts are skipped).
QStringList ApplyCatalogToControls(const MessageCatalog& catalog, const ControlLookup& lookup);

}  // namespace frameloom
