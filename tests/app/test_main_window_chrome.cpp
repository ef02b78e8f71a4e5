// The chrome of the real main window: shape, tabs, lamps, dragging, the size
// shortcut and the quit question.

#include "support/window_test.h"

#include "app/catalog_controls.h"

#include "ui/bevel_panel.h"
#include "ui/picture_button.h"
#include "ui/picture_view.h"
#include "ui/up_down.h"
#include "ui/window_placement.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

using namespace test;

// The event goes straight to the widget, without the window system. held is the state after the
// event, so a release has to pass Qt::NoButton. The global position follows from where the widget
// is at the time of the call.
void SendMouse(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButtons held = Qt::LeftButton)
{
    const QPointF global = w->mapToGlobal(QPointF(local));
    QMouseEvent event(type, QPointF(local), global, Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// A press at `at`, a move of the pointer by `by` on the screen that the
// window sees at the same point of itself (as when it follows the pointer),
// and the release.
void DragOnScreen(QWidget* w, QPoint at, QPoint by)
{
    SendMouse(w, QEvent::MouseButtonPress, at);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at) + by), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    SendMouse(w, QEvent::MouseButtonRelease, at + by, Qt::NoButton);
}

void SendKey(QWidget* w, int key, const QString& text)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &event);
}

TEST(MainWindowChrome, ShapeKeepsOnlyTheRoundedCornersOut)
{
    ScriptedWindow fixture;
    MainWindow& f = *fixture.form;
    // The mask leaves the alpha bits out, so only the colour itself is compared.
    EXPECT_EQ(f.KeyColor() & RGB_MASK, qRgb(0, 255, 0) & RGB_MASK);
    const QRegion& shape = f.WindowShape();
    // The middle of the window and points halfway along the top and left edges belong to the
    // shape. The corner pixels do not; in a window of 800 x 622 they lie at 799 and 621.
    EXPECT_TRUE(shape.contains(QPoint(400, 300)));
    EXPECT_TRUE(shape.contains(QPoint(400, 0)));
    EXPECT_TRUE(shape.contains(QPoint(0, 311)));
    for (const QPoint corner : {QPoint(0, 0), QPoint(799, 0), QPoint(0, 621), QPoint(799, 621)})
        EXPECT_FALSE(shape.contains(corner)) << corner.x() << "," << corner.y();
    EXPECT_EQ(f.size(), QSize(800, 622));
}

// The window paints its corners as transparent pixels, which a compositor
// shows as the desktop; the key colour never reaches the screen.
TEST(MainWindowChrome, CornersArePaintedTransparentNeverInTheKeyColour)
{
    ScriptedWindow fixture;
    MainWindow& f = *fixture.form;
    EXPECT_TRUE(f.testAttribute(Qt::WA_TranslucentBackground));
    const QImage painted = f.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(painted.size(), QSize(800, 622));
    int keyPixels = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x) {
            const QRgb p = painted.pixel(x, y);
            keyPixels += qAlpha(p) > 0 && (p & RGB_MASK) == (qRgb(0, 255, 0) & RGB_MASK);
            // Outside the shape nothing is painted, inside everything is.
            if (!f.WindowShape().contains(QPoint(x, y))) {
                ASSERT_EQ(qAlpha(p), 0) << x << "," << y;
            }
        }
    EXPECT_EQ(keyPixels, 0);
    EXPECT_EQ(qAlpha(painted.pixel(400, 10)), 255);
}

TEST(MainWindowChrome, TabSwitchShowsOnePageAndRefreshesTheModeButtons)
{
    ScriptedWindow fixture;
    MainWindow& f = *fixture.form;
    EXPECT_EQ(f.Work().selectedTab, SelectedTabIndex::Source);
    EXPECT_TRUE(Button(f, "SozaiBtn")->isChecked());
    EXPECT_TRUE(Button(f, "abbInPic")->isEnabled());

    Button(f, "KoukaBtn")->click();
    EXPECT_EQ(f.Work().selectedTab, SelectedTabIndex::Effect);
    EXPECT_TRUE(Button(f, "KoukaBtn")->isChecked());
    EXPECT_FALSE(Button(f, "SozaiBtn")->isChecked());
    // isVisibleTo asks whether the panel would be visible if the window were shown. This window is
    // not shown, so isVisible would be false for both pages.
    EXPECT_TRUE(Panel(f, "EffectPnl")->isVisibleTo(&f));
    EXPECT_TRUE(Panel(f, "EffectPnl2")->isVisibleTo(&f));
    EXPECT_FALSE(Panel(f, "SozaiPnl")->isVisibleTo(&f));
    EXPECT_FALSE(Panel(f, "SozaiPnl3")->isVisibleTo(&f));
    EXPECT_FALSE(Button(f, "abbInPic")->isEnabled());

    // Selecting from code has to give the same result as the tab button: panels swapped back and
    // the mode button enabled again.
    f.Parts().pages.Select(SelectedTabIndex::Source);
    EXPECT_TRUE(Panel(f, "SozaiPnl")->isVisibleTo(&f));
    EXPECT_TRUE(Panel(f, "SozaiPnl3")->isVisibleTo(&f));
    EXPECT_TRUE(Button(f, "abbInPic")->isEnabled());
}

TEST(MainWindowChrome, HoldingAModeButtonLightsItsLampUntilTheMouseLeaves)
{
    ScriptedWindow fixture;
    MainWindow& f = *fixture.form;
    EXPECT_FALSE(Label(f, "Lumi2")->isVisibleTo(&f));
    SendMouse(Button(f, "PictBtn"), QEvent::MouseButtonPress, QPoint(25, 22));
    EXPECT_TRUE(Label(f, "Lumi2")->isVisibleTo(&f));
    // The pointer leaves the button while the mouse is still held, and the lamp has to go out
    // then, not at the release.
    SendMouse(Button(f, "PictBtn"), QEvent::MouseMove, QPoint(25, 80));
    EXPECT_FALSE(Label(f, "Lumi2")->isVisibleTo(&f));
    SendMouse(Button(f, "PictBtn"), QEvent::MouseButtonRelease, QPoint(25, 80), Qt::NoButton);
    EXPECT_FALSE(Label(f, "Lumi2")->isVisibleTo(&f));
    // A release outside the button is no click, so no mode is entered and no dialog was asked for.
    EXPECT_EQ(f.Work().workMode, WorkMode::None);
    EXPECT_EQ(fixture.seam->History().size(), 0u);
}

TEST(MainWindowChrome, DraggingWorksInTheTopBandOnly)
{
    ScriptedWindow fixture;
    MainWindow& f = *fixture.form;
    f.move(100, 100);
    f.show();
    const QPoint start = f.pos();

    SendMouse(&f, QEvent::MouseButtonPress, QPoint(300, 37));
    SendMouse(&f, QEvent::MouseMove, QPoint(340, 57));
    SendMouse(&f, QEvent::MouseButtonRelease, QPoint(340, 57), Qt::NoButton);
    EXPECT_EQ(f.pos(), start);

    DragOnScreen(&f, QPoint(300, 36), QPoint(40, 20));
    EXPECT_EQ(f.pos(), start + QPoint(40, 20));
}

// Where the window system places windows itself, only it can move the
// window (the system move); the window does not follow the mouse by hand.
TEST(MainWindowChrome, WhereWindowsArePlacedByTheSystemTheBandDoesNotMoveTheWindowByHand)
{
    SetWindowPlacementOverride(false);
    ScriptedWindow fixture;
    MainWindow& f = *fixture.form;
    f.move(100, 100);
    f.show();
    const QPoint start = f.pos();
    DragOnScreen(&f, QPoint(300, 20), QPoint(40, 20));
    SetWindowPlacementOverride(std::nullopt);
    EXPECT_EQ(f.pos(), start);
}

TEST(MainWindowChrome, SizeShortcutAskesTheToggleOnlyWhereItApplies)
{
    ScriptedWindow fixture;
    MainWindow& f = *fixture.form;
    ASSERT_TRUE(Button(f, "LargeBtn")->isChecked());

    f.Parts().pages.Select(SelectedTabIndex::Effect);
    SendKey(&f, Qt::Key_S, QStringLiteral("S"));
    EXPECT_TRUE(Button(f, "LargeBtn")->isChecked());

    f.Parts().pages.Select(SelectedTabIndex::Source);
    f.Parts().sizes.SetState(kSizeCurrentOnly);  // output frames exist
    SendKey(&f, Qt::Key_S, QStringLiteral("s"));
    EXPECT_TRUE(Button(f, "LargeBtn")->isChecked());

    f.Parts().sizes.SetState(kSizeAllOn);
    SendKey(&f, Qt::Key_S, QStringLiteral("s"));
    EXPECT_TRUE(Button(f, "SmallBtn")->isChecked());
    EXPECT_FALSE(Button(f, "LargeBtn")->isChecked());
    EXPECT_EQ(f.HandleShortcutKey(Qt::Key_L), SizeShortcut::Large);
    EXPECT_TRUE(Button(f, "LargeBtn")->isChecked());
}

TEST(MainWindowChrome, ShortcutKeysStillReachTheFocusedField)
{
    ScriptedWindow fixture;
    MainWindow& f = *fixture.form;
    f.show();
    f.activateWindow();
    // A disabled field cannot take the focus.
    Field(f, "MkFrm")->setEnabled(true);
    Field(f, "MkFrm")->setFocus();
    QApplication::processEvents();
    if (QApplication::focusWidget() != Field(f, "MkFrm"))
        GTEST_SKIP() << "this platform gives no keyboard focus";
    // Emptied first, so that the text at the end can come only from the key sent.
    Field(f, "MkFrm")->clear();
    // Sent to the field and not to the window. The window has to act on the key and still let it
    // through, or the letter s could not be typed into any field.
    SendKey(Field(f, "MkFrm"), Qt::Key_S, QStringLiteral("s"));
    EXPECT_TRUE(Button(f, "SmallBtn")->isChecked());
    EXPECT_EQ(Field(f, "MkFrm")->text(), QStringLiteral("s"));
}

TEST(MainWindowChrome, QuitAsksAndOnlyOkCloses)
{
    ScriptedWindow fixture;
    MainWindow& f = *fixture.form;
    f.show();
    EXPECT_FALSE(f.close());  // no answer queued: Cancel
    const MessageRequest* asked = fixture.seam->LastMessage();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->buttons, MessageButtons::OkCancel);
    EXPECT_EQ(asked->caption, f.Work().catalog.quitCaption);
    EXPECT_EQ(asked->text, f.Work().catalog.quitText);
    EXPECT_TRUE(f.isVisible());

    fixture.seam->QueueMessage(kIdOk);
    EXPECT_TRUE(f.close());
    EXPECT_EQ(fixture.seam->CountOf(ModalKind::Message), 2);
}

TEST(MainWindowStartup, ControlsAndStatesAfterStartUp)
{
    ScriptedWindow fixture;
    MainWindow& f = *fixture.form;
    EXPECT_EQ(f.Work().workMode, WorkMode::None);
    EXPECT_EQ(Spinner(f, "udGetFrm")->Maximum(), 60);
    EXPECT_EQ(Spinner(f, "udGetFrm")->Position(), 55);
    EXPECT_EQ(Panel(f, "SmallPnl")->y(), 164);
    // The source tab is selected; the effect tab's controls wait behind it.
    EXPECT_EQ(f.Work().selectedTab, SelectedTabIndex::Source);
    EXPECT_FALSE(Combo(f, "cbDecColor")->isVisibleTo(&f));
    EXPECT_FALSE(f.Work().startFolder.isEmpty());
    EXPECT_EQ(f.Work().settings.dirPicIn, f.Work().startFolder);
    EXPECT_EQ(f.Work().settings.dirImg, f.Work().startFolder);
    EXPECT_EQ(View(f, "LeadIn")->PaintZoomFactor(), 100);
    EXPECT_FALSE(Combo(f, "cbFColor")->isVisibleTo(&f));
    EXPECT_EQ(View(f, "LeadIn")->focusPolicy(), Qt::NoFocus);
    // Every button carries its artwork.
    for (PictureButton* button : f.findChildren<PictureButton*>())
        EXPECT_FALSE(button->Glyph().isNull()) << button->objectName().toStdString();
    // Each named control is a child of that name, reachable for the catalogue.
    for (const char* name : {"abbInPic", "SozaiPnl3", "LeadIn", "tbOutPre", "Memo1", "FontList", "Panel29", "Label10",
                             "Help1", "About1", "TimerOutPre"})
        EXPECT_NE(f.findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
}

}  // namespace
}  // namespace frameloom

namespace frameloom {
namespace {

using namespace test;

TEST(MainWindowChrome, HelpButtonOpensTheMenuUnderItsLeftEdge)
{
    ScriptedWindow fixture;
    MainWindow& f = *fixture.form;
    // Puts the window at a known place, so that the expected screen position can be written out
    // from the button's corner (340,38) and its height of 44: (440,182).
    f.move(100, 100);
    // The answer is queued before the click, because the menu is run while the click is handled.
    fixture.seam->QueueHelpChoice(HelpMenuChoice::None);
    Button(f, "abbHelp")->click();
    const auto* asked = fixture.seam->Last<HelpMenuRequest>(ModalKind::HelpMenu);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->screenPos, QPoint(100 + 340, 100 + 38 + 44));
    EXPECT_EQ(fixture.seam->Unanswered(), 0);
}

}  // namespace
}  // namespace frameloom

namespace frameloom {
namespace {

using namespace test;

TEST(MainWindowChrome, MenuLabelsOfAlwaysAvailableCommandsAreWhite)
{
    // Help, internet and exit belong to no command group: nothing recolours
    // them, so they must start white to be readable on the dark bar.
    ScriptedWindow fixture;
    MainWindow& f = *fixture.form;
    for (QLabel* label : {Label(f, "MenuLbl6"), Label(f, "MenuLbl7"), Label(f, "MenuLbl8")})
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 255, 255))
            << label->objectName().toStdString();
    // The group labels follow their group's state: load on, save off at start.
    EXPECT_EQ(Label(f, "MenuLbl9")->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    // Nothing has been made yet that could be saved, so this group is off and its label grey.
    EXPECT_EQ(Label(f, "MenuLbl10")->palette().color(QPalette::WindowText), QColor(121, 118, 118));
}

// The catalogue's control keys and the builders' agree: every control the
// message file's texts go to was made under that key, in both languages.
TEST(MainWindowChrome, EveryControlTheCatalogueNamesExists)
{
    for (const char* file : {FRAMELOOM_MSG_JA, FRAMELOOM_MSG_EN}) {
        SCOPED_TRACE(file);
        ScriptedWindow fixture;
        const MessageCatalog catalog = LoadMessageCatalog(QString::fromLocal8Bit(file));
        const QStringList missing =
            ApplyCatalogToControls(catalog, [&](const QString& key) { return fixture.form->Controls().Find(key); });
        EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
    }
}

}  // namespace
}  // namespace frameloom
