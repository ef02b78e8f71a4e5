// Title buttons, the command bar with its labels, the mode lamps, the tab
// buttons, the LARGE/SMALL selector and the page panels of the main window.

#include "app/form1.h"
#include "app/control_table.h"
#include "ui/chrome_colors.h"

#include <QAction>
#include <QMenu>

namespace frameloom {

namespace {

enum CommandBarMetrics : int {
    kCommandTop = 38,
    kCommandWidth = 50,
    kCommandHeight = 44,
    kMenuLabelTop = 82,
    kMenuLabelHeight = 14,
    kLampTop = 98,
    kTabTop = 116,
};

QLabel* menuLabel(ControlBuilder& build, QWidget* parent, const char* name, int left, int width = kCommandWidth)
{
    QLabel* label = build.Label(parent, name, QRect(left, kMenuLabelTop, width, kMenuLabelHeight),
                              Qt::AlignCenter);
    // Labels are part of the window's surface: they take no mouse input.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
    // White on the dark bar. The labels of the command groups are recoloured
    // by the refresh; help, internet and exit are always available and keep it.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ChromeColors::MenuLabelOn());
    label->setPalette(palette);
    return label;
}

}  // namespace

void TForm1::createChrome()
{
    ControlBuilder build(controls_);
    const ButtonStyle bar{};   // command bar and title buttons
    MinmizeBtn = build.Button(this, "MinmizeBtn", QRect(752, 8, 14, 14), bar);
    QuitBtn = build.Button(this, "QuitBtn", QRect(772, 8, 14, 14), bar);

    struct Command { PictureButton** member; const char* name; int left; };
    const Command commands[] = {
        {&abbInPic, "abbInPic", 50},     {&PictBtn, "PictBtn", 100},   {&LinkBtn, "LinkBtn", 150},
        {&abbDelPic, "abbDelPic", 221},  {&abbInClr, "abbInClr", 281}, {&abbHelp, "abbHelp", 340},
        {&abbHPAccess, "abbHPAccess", 395}, {&abbEnd, "abbEnd", 448},  {&abbFLoad, "abbFLoad", 518},
        {&abbFSave, "abbFSave", 575},    {&abbFSaveAll, "abbFSaveAll", 636},
    };
    for (const Command& c : commands)
        *c.member = build.Button(this, c.name, QRect(c.left, kCommandTop, kCommandWidth, kCommandHeight), bar);
    abbFSaveAll->hide();   // still mode only

    MenuLbl1 = menuLabel(build, this, "MenuLbl1", 50);
    MenuLbl2 = menuLabel(build, this, "MenuLbl2", 100);
    MenuLbl3 = menuLabel(build, this, "MenuLbl3", 150);
    MenuLbl4 = menuLabel(build, this, "MenuLbl4", 221);
    MenuLbl5 = menuLabel(build, this, "MenuLbl5", 271, 69);
    MenuLbl6 = menuLabel(build, this, "MenuLbl6", 340);
    MenuLbl7 = menuLabel(build, this, "MenuLbl7", 390, 58);
    MenuLbl8 = menuLabel(build, this, "MenuLbl8", 448);
    MenuLbl9 = menuLabel(build, this, "MenuLbl9", 518);
    MenuLbl10 = menuLabel(build, this, "MenuLbl10", 575);
    SaveAllChk = menuLabel(build, this, "SaveAllChk", 635);
    SaveAllChk->hide();

    Lumi1 = build.Label(this, "Lumi1", QRect(44, kLampTop, 55, 11));
    Lumi2 = build.Label(this, "Lumi2", QRect(94, kLampTop, 55, 11));
    Lumi3 = build.Label(this, "Lumi3", QRect(144, kLampTop, 55, 11));
    for (QLabel* lamp : {Lumi1, Lumi2, Lumi3}) {
        lamp->setAttribute(Qt::WA_TransparentForMouseEvents);
        lamp->hide();
    }

    PopupMenu1 = build.Name(new QMenu(this), "PopupMenu1");
    Help1 = build.Name(PopupMenu1->addAction(QString()), "Help1");
    About1 = build.Name(PopupMenu1->addAction(QString()), "About1");

    const ButtonStyle tab{ClickLatch::Unchanged, false, CaptionShift::Pressed, GreyShadow()};
    SozaiBtn = build.Button(this, "SozaiBtn", QRect(28, kTabTop, 84, 24), tab);
    KoukaBtn = build.Button(this, "KoukaBtn", QRect(112, kTabTop, 84, 24), tab);
    TextBtn = build.Button(this, "TextBtn", QRect(196, kTabTop, 84, 24), tab);

    SozaiPnl3 = build.Panel(this, "SozaiPnl3", QRect(288, kTabTop, 201, 21), ChromeColors::PageFace());
    const ButtonStyle size{ClickLatch::Unchanged, true, CaptionShift::DownOrPressed, Qt::black};
    LargeBtn = build.Button(SozaiPnl3, "LargeBtn", QRect(4, 4, 16, 17), size);
    LargeLbl = build.Label(SozaiPnl3, "LargeLbl", QRect(23, 3, 76, 15));
    SmallBtn = build.Button(SozaiPnl3, "SmallBtn", QRect(102, 4, 16, 15), size);
    SmallLbl = build.Label(SozaiPnl3, "SmallLbl", QRect(121, 3, 76, 15));
    LargeBtn->setChecked(true);
    for (QLabel* label : {LargeLbl, SmallLbl}) {
        QFont font = label->font();
        font.setPixelSize(11);
        font.setBold(true);
        label->setFont(font);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    SozaiPnl = build.Panel(this, "SozaiPnl", QRect(28, 140, 469, 365), ChromeColors::PageFace());
    EffectPnl = build.Panel(this, "EffectPnl", QRect(28, 140, 469, 365), ChromeColors::PageFace());
    TextPnl = build.Panel(this, "TextPnl", QRect(28, 140, 469, 365), ChromeColors::PageFace());
    SozaiPnl2 = build.Panel(this, "SozaiPnl2", QRect(24, 508, 753, 69), ChromeColors::CommandFace());
    EffectPnl2 = build.Panel(this, "EffectPnl2", QRect(24, 508, 753, 69), ChromeColors::CommandFace());
    TextPnl2 = build.Panel(this, "TextPnl2", QRect(24, 508, 753, 69), ChromeColors::CommandFace());
    for (BevelPanel* hidden : {EffectPnl, TextPnl, EffectPnl2, TextPnl2})
        hidden->hide();

    StartPosLbl = build.Label(this, "StartPosLbl", QRect(24, 588, 196, 16));
    EndPosLbl = build.Label(this, "EndPosLbl", QRect(226, 588, 196, 16));
    for (QLabel* label : {StartPosLbl, EndPosLbl}) {
        // They sit on the dark status strip of the wallpaper.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(214, 222, 232));
        label->setPalette(palette);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->hide();
    }
}

}  // namespace frameloom
