#pragma once

// WatchField: runs callbacks for the key releases and the focus loss of an
// input field, the two events its own signals do not report. A field whose
// signals are blocked reports nothing, like its signals: the window blocks
// them while it is destroyed, when a focused field loses its focus once more.

#include <functional>

class QWidget;

namespace frameloom {

// keyUp and leave may each be empty. The watcher belongs to the field.
void WatchField(QWidget* field, std::function<void()> keyUp, std::function<void()> leave = {});

}  // namespace frameloom
