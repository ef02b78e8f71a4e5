/*
 * Composes the main window from its parts and introduces them to each other. Construction makes
 * the controls, ConnectRefresh hands the refresh rules the parts they act on, and Connect then
 * wires the remaining signals between parts.
 */
#include "app/window_parts.h"

namespace frameloom {

namespace {
using Tab = SelectedTabIndex;
}

// Members are constructed in the order the header declares them, whatever the order written here.
// Later parts use earlier ones: pages takes tabs and sizes, viewer and source are placed in
// pages.Upper(), and text takes textPreview. Moving a declaration could hand a part something not
// yet constructed.
WindowParts::WindowParts(QWidget* window, Workspace& work, ControlBuilder& build)
    : commandBar(window, work, build), tabs(window, build), sizes(window, build),
      pages(window, work, tabs, sizes, build), status(window, work, build), viewer(pages.Upper(Tab::Source), build),
      source(pages.Upper(Tab::Source), work, viewer, build), crop(pages.Lower(Tab::Source), work, build),
      create(pages.Lower(Tab::Source), work, build), output(window, work, build), player(window, work, build),
      unitView(window, work, build), effects(pages.Upper(Tab::Effect), pages.Lower(Tab::Effect), work, build),
      textPreview(pages.Upper(Tab::Text), work, build),
      text(pages.Upper(Tab::Text), pages.Lower(Tab::Text), work, textPreview, build), sourceCommands(work),
      files(window, work), refresh(work)
{}

void WindowParts::ConnectRefresh()
{
    refresh.Connect({commandBar, sizes, source, crop, create, output, player, effects, text, sourceCommands});
}

void WindowParts::Connect()
{
    status.Connect();
    sourceCommands.Connect({commandBar, tabs, sizes, status, source, crop, create, output, player});
    source.Connect(commandBar, crop);
    output.Connect(sizes);
    player.Connect(output);
    files.Connect(output, sizes, sourceCommands, pages);
    crop.Connect({viewer, source, create, output, status, sizes});
    create.Connect(crop, output, sizes);
    effects.Connect(output, player);
    text.Connect(output, player);
    // After the pages, so that their previews of a frame are drawn before it
    // looks at what to show.
    unitView.Connect(output);
}

}  // namespace frameloom
