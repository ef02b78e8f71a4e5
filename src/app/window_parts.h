#pragma once

// WindowParts: the parts the main window is composed of, in the order the
// window description creates their controls (which is also the order the
// keyboard focus moves through them).
//
//   commandBar      title buttons and the command bar (CommandBar, WorkModeButtons)
//   tabs, pages     the tab buttons and the pages they switch (TabButtons, PageStack)
//   sizes           the LARGE/SMALL selector (SizeSelector)
//   status          the status band at the bottom (StatusBand)
//   viewer, source  the source tab: viewing area and navigation strip
//   crop, create    the source tab's command panel: crop rectangles, frame creation
//   output, player  the right-hand output column and the preview buttons
//   unitView        the unit's panel miniature and the unit view window
//   effects         the effect tab and its command panel
//   textPreview, text  the text tab and its command panel
//   sourceCommands  the work modes, import, delete and clear of sources
//   files           save, load, bulk save
//   refresh         the control-state rules
//
// Each part makes its controls when it is constructed; Connect() introduces
// the parts to each other and connects their controls, after the window's
// start-up, so that the start-up's own settings of the controls run none of
// their handlers.

#include "app/command_bar.h"
#include "app/control_refresh.h"
#include "app/create_group.h"
#include "app/crop_group.h"
#include "app/effects_page.h"
#include "app/output_column.h"
#include "app/output_player.h"
#include "app/page_stack.h"
#include "app/panel_file_commands.h"
#include "app/size_selector.h"
#include "app/source_commands.h"
#include "app/source_page.h"
#include "app/source_viewer.h"
#include "app/status_band.h"
#include "app/tab_buttons.h"
#include "app/text_page.h"
#include "app/text_preview.h"
#include "app/unit_view_controller.h"

namespace frameloom {

struct WindowParts {
    WindowParts(QWidget* window, Workspace& work, ControlBuilder& build);

    // The refresh, which the start-up runs first.
    void ConnectRefresh();
    // Everything else, after the start-up.
    void Connect();

    CommandBar commandBar;
    TabButtons tabs;
    SizeSelector sizes;
    PageStack pages;
    StatusBand status;
    SourceViewer viewer;
    SourcePage source;
    CropGroup crop;
    CreateGroup create;
    OutputColumn output;
    OutputPlayer player;
    UnitViewController unitView;
    EffectsPage effects;
    TextPreview textPreview;
    TextPage text;
    SourceCommands sourceCommands;
    PanelFileCommands files;
    ControlRefresh refresh;
};

}  // namespace frameloom
