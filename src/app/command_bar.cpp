/*
 * Builds the title buttons, command buttons and their labels at fixed window positions, then keeps
 * the look of each command group in step with the workspace's command flags. The setters write the
 * flag first and then the button and its label, so keys and clicks follow the same state. The
 * constructor itself connects just the close and minimise clicks, which act on the window directly
 * and have no command flag. The help menu's items start without text and get it from
 * SetHelpCaptions.
 */
#include "app/command_bar.h"

#include "app/command_bar_layout.h"
#include "app/help.h"
#include "app/workspace.h"
#include "ui/caption_colour.h"
#include "ui/chrome_colors.h"
#include "ui/picture_button.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace frameloom {

namespace {

void colourGroupLabel(QLabel* label, bool on)
{
    SetCaptionColour(label, on ? ChromeColors::MenuLabelOn() : ChromeColors::MenuLabelOff());
}

}  // namespace

// Members are initialised in the header's declaration order, so modes_ is built between the title
// buttons and the other command buttons. A label wider than its button starts further left to stay
// centred: the clear button spans 281 to 331, centre 306, and its 69-pixel label from 271 has its
// centre at 305.5.
CommandBar::CommandBar(QWidget* window, Workspace& work, ControlBuilder& build)
    : work_(work), window_(window),
      minimizeButton_(build.Button(window, "MinmizeBtn", QRect(752, 8, 14, 14), ButtonStyle{})),
      closeButton_(build.Button(window, "QuitBtn", QRect(772, 8, 14, 14), ButtonStyle{})), modes_(window, build),
      deleteSourceButton_(MakeCommandButton(build, window, "abbDelPic", 221)),
      clearSourcesButton_(MakeCommandButton(build, window, "abbInClr", 281)),
      helpButton_(MakeCommandButton(build, window, "abbHelp", 340)),
      webPageButton_(MakeCommandButton(build, window, "abbHPAccess", 395)),
      exitButton_(MakeCommandButton(build, window, "abbEnd", 448)),
      loadButton_(MakeCommandButton(build, window, "abbFLoad", 518)),
      saveButton_(MakeCommandButton(build, window, "abbFSave", 575)),
      saveAllButton_(MakeCommandButton(build, window, "abbFSaveAll", 636)),
      deleteSourceLabel_(MakeCommandLabel(build, window, "MenuLbl4", 221)),
      clearSourcesLabel_(MakeCommandLabel(build, window, "MenuLbl5", 271, 69))
{
    saveAllButton_->hide();  // still mode only
    // These three pointers are not kept because no setter recolours the labels.
    MakeCommandLabel(build, window, "MenuLbl6", 340);
    MakeCommandLabel(build, window, "MenuLbl7", 390, 58);
    MakeCommandLabel(build, window, "MenuLbl8", 448);
    loadLabel_ = MakeCommandLabel(build, window, "MenuLbl9", 518);
    saveLabel_ = MakeCommandLabel(build, window, "MenuLbl10", 575);
    saveAllLabel_ = MakeCommandLabel(build, window, "SaveAllChk", 635);
    // Replaces the colour MakeCommandLabel gave; the first SetSaveAllEnabled call replaces this
    // one in turn.
    SetCaptionColour(saveAllLabel_, ChromeColors::CommandText(), true);
    saveAllLabel_->hide();

    // The help menu as the window description holds it; the seam shows the
    // menu the help button opens.
    QMenu* menu = build.Name(new QMenu(window), "PopupMenu1");
    helpItem_ = build.Name(menu->addAction(QString()), "Help1");
    aboutItem_ = build.Name(menu->addAction(QString()), "About1");

    // Goes through QWidget::close, so the window's close event still runs and can refuse.
    connect(closeButton_, &QAbstractButton::clicked, window, &QWidget::close);
    connect(minimizeButton_, &QAbstractButton::clicked, window, &QWidget::showMinimized);
}

void CommandBar::ShowHelpMenu()
{
    // The button's geometry is relative to its parent, so the window's position is passed along
    // with it.
    RunHelpMenu(work_.Modal(), work_.catalog, window_->pos(), helpButton_->geometry());
}

void CommandBar::SetModesEnabled(bool on)
{
    for (CommandId id : {CommandId::MovieMode, CommandId::StillMode, CommandId::LinkMode})
        work_.SetCommandEnabled(id, on);
    modes_.SetEnabled(on);
}

void CommandBar::SetSourceCommandsEnabled(bool on)
{
    // Flag and button must change together: CommandTable::Run checks whether the command is
    // enabled, but a click bound by CommandTable::Bind executes without that check and relies on
    // the button being disabled.
    work_.SetCommandEnabled(CommandId::DeleteSource, on);
    work_.SetCommandEnabled(CommandId::ClearSources, on);
    deleteSourceButton_->setEnabled(on);
    clearSourcesButton_->setEnabled(on);
    colourGroupLabel(deleteSourceLabel_, on);
    colourGroupLabel(clearSourcesLabel_, on);
}

void CommandBar::SetLoadEnabled(bool on)
{
    work_.SetCommandEnabled(CommandId::Open, on);
    loadButton_->setEnabled(on);
    colourGroupLabel(loadLabel_, on);
}

void CommandBar::SetSaveEnabled(bool on)
{
    work_.SetCommandEnabled(CommandId::Save, on);
    saveButton_->setEnabled(on);
    colourGroupLabel(saveLabel_, on);
}

void CommandBar::SetSaveAllEnabled(bool on)
{
    work_.SetCommandEnabled(CommandId::BulkSave, on);
    saveAllButton_->setEnabled(on);
    saveAllLabel_->setEnabled(on);
    colourGroupLabel(saveAllLabel_, on);
}

void CommandBar::DisableSaveAllButton()
{
    // The label keeps its enabled state and colour here, so SetSaveAllEnabled is the call that
    // brings button and label back into step.
    work_.SetCommandEnabled(CommandId::BulkSave, false);
    saveAllButton_->setEnabled(false);
}

void CommandBar::SetSaveAllShown(bool shown)
{
    // Visibility is separate from the enabled state: showing the pair again does not enable the
    // command.
    saveAllLabel_->setVisible(shown);
    saveAllButton_->setVisible(shown);
}

void CommandBar::SetDeleteSourceHint(const QString& hint)
{
    deleteSourceButton_->setToolTip(hint);
}

void CommandBar::SetHelpCaptions(const QString& help, const QString& about)
{
    helpItem_->setText(help);
    aboutItem_->setText(about);
}

}  // namespace frameloom
