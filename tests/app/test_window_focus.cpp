// Where the keyboard goes after ordinary use of the window, through real
// events: a focused field that is hidden or disabled hands the keyboard to
// the window, never to a button; a click on something that takes no keyboard
// of its own (a viewer, a tab, the status band, a button) gives the window's
// keys back; a list or slider chosen with the mouse gives them back once its
// choice is made or the pointer leaves it; only Tab moves onto a button.

#include "test_output_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QtTest/QTest>

namespace frameloom::test {
namespace {

class WindowFocus : public OutputWindow {
protected:
    void SetUp() override
    {
        OutputWindow::SetUp();
        SetMode(WorkMode::Still);
        AddFrames(4);
        form->Parts().output.ShowFrame();
        form->show();
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
        QLineEdit* probe = Field(*form, "OutPreFrm");
        probe->setFocus(Qt::OtherFocusReason);
        if (QApplication::focusWidget() != probe)
            GTEST_SKIP() << "this platform gives no keyboard focus";
        form->setFocus(Qt::OtherFocusReason);
    }

    int Frames() const { return form->Work().outputSequences.Current().Count(); }
    int Current() const { return form->Work().CurrentFrame(); }
    QWidget* Focus() const { return QApplication::focusWidget(); }

    // A key as the user presses it: to the focused control, else the window.
    void Key(Qt::Key key)
    {
        QTest::keyClick(Focus() ? Focus() : form.get(), key);
        QApplication::processEvents();
    }
    void Click(QWidget* widget, QPoint at = QPoint())
    {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at.isNull() ? widget->rect().center() : at);
        QApplication::processEvents();
    }
    // The window's keys reach the window: Space plays and stops, End and
    // Home step the output.
    // On the source tab they step the source viewer (given five frames).
    void ExpectWindowKeysWork()
    {
        const bool source = form->Work().selectedTab == SelectedTabIndex::Source;
        QSlider* sourceSlider = Slider(*form, "tbInFrame");
        if (source) {
            sourceSlider->setRange(1, 5);
            form->Parts().source.SetPlaybackEnabled(true);
        }
        auto shown = [&] { return source ? sourceSlider->value() : Current(); };
        Key(Qt::Key_Home);
        EXPECT_EQ(shown(), 1);
        Key(Qt::Key_End);
        EXPECT_EQ(shown(), source ? 5 : Frames());
        Key(Qt::Key_Space);
        EXPECT_TRUE(form->Parts().player.IsPlaying());
        Key(Qt::Key_Space);
        EXPECT_FALSE(form->Parts().player.IsPlaying());
        EXPECT_EQ(Frames(), 4);
    }
    static bool IsButton(const QWidget* w) { return qobject_cast<const QAbstractButton*>(w) != nullptr; }
};

TEST_F(WindowFocus, AFieldHiddenByATabSwitchLeavesTheKeyboardToTheWindowNotToDelete)
{
    Click(Field(*form, "FrmNo"));
    ASSERT_EQ(Focus(), Field(*form, "FrmNo"));
    Click(Button(*form, "KoukaBtn"));  // the effect tab hides the source page
    ASSERT_EQ(form->Work().selectedTab, SelectedTabIndex::Effect);
    EXPECT_FALSE(IsButton(Focus())) << Focus()->objectName().toStdString();
    for (int i = 0; i < 3; ++i)
        Key(Qt::Key_Space);
    EXPECT_EQ(Frames(), 4);
    form->Parts().player.Stop();
    ExpectWindowKeysWork();
}

TEST_F(WindowFocus, AFieldThatIsDisabledLeavesTheKeyboardToTheWindow)
{
    QLineEdit* field = Field(*form, "OutPreFrm");
    Click(field);
    ASSERT_EQ(Focus(), field);
    field->setEnabled(false);  // as a refresh does while a box is up
    EXPECT_FALSE(IsButton(Focus())) << Focus()->objectName().toStdString();
    field->setEnabled(true);
    Key(Qt::Key_Space);
    EXPECT_EQ(Frames(), 4);
}

TEST_F(WindowFocus, NoFocusButTabsPutsTheKeyboardOnAButton)
{
    // Qt hands the first control of the tab chain the focus when a window
    // comes back from a box; a click gives none either.
    PictureButton* deleteButton = Button(*form, "abbOutPreDel");
    for (Qt::FocusReason reason :
         {Qt::ActiveWindowFocusReason, Qt::OtherFocusReason, Qt::MouseFocusReason, Qt::TabFocusReason}) {
        deleteButton->setFocus(reason);
        EXPECT_FALSE(deleteButton->hasFocus()) << reason;
    }
    Click(deleteButton);
    EXPECT_EQ(Frames(), 3);  // the click deletes
    EXPECT_FALSE(deleteButton->hasFocus());
    Key(Qt::Key_Space);
    EXPECT_EQ(Frames(), 3);
    form->Parts().player.Stop();

    // A real Tab moves through the chain onto buttons and shows which one.
    form->setFocus(Qt::OtherFocusReason);
    bool reachedButton = false;
    for (int i = 0; i < 80 && !reachedButton; ++i) {
        QTest::keyClick(Focus() ? Focus() : form.get(), Qt::Key_Tab);
        reachedButton = IsButton(Focus());
    }
    EXPECT_TRUE(reachedButton);
}

TEST_F(WindowFocus, AClickOnTheViewerATabOrTheBandGivesTheKeysBackFromAField)
{
    form->Parts().pages.Select(SelectedTabIndex::Effect);
    struct Place {
        const char* name;
        QWidget* widget;
    };
    const Place places[] = {
        {"output display", View(*form, "LeadLarge")},
        {"effect tab", Button(*form, "KoukaBtn")},
        {"status band", Label(*form, "workMessageStatus")},
        {"play button", Button(*form, "abbOutPrePlay")},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        QLineEdit* field = Field(*form, "OutPreFrm");
        Click(field);
        field->selectAll();
        QTest::keyClicks(field, "2");
        ASSERT_EQ(Focus(), field);
        Key(Qt::Key_End);  // the field's own: its cursor
        EXPECT_EQ(Current(), 2);
        Click(place.widget, QPoint(2, 2));
        form->Parts().player.Stop();
        ExpectWindowKeysWork();
    }
}

TEST_F(WindowFocus, ASpinnersArrowsLeaveTheKeyboardInTheirField)
{
    form->Parts().pages.Select(SelectedTabIndex::Source);
    QLineEdit* field = Field(*form, "MkFrm");
    UpDown* spinner = Spinner(*form, "udGetFrm");
    field->setEnabled(true);
    spinner->setEnabled(true);
    Click(field);
    ASSERT_EQ(Focus(), field);
    QWidget* upArrow = spinner->childAt(spinner->width() / 2, 2);
    ASSERT_NE(upArrow, nullptr);
    Click(upArrow);
    EXPECT_EQ(Focus(), field);
}

TEST_F(WindowFocus, ASliderMovedWithTheMouseGivesTheKeysBackWhenReleased)
{
    form->Parts().pages.Select(SelectedTabIndex::Effect);
    QSlider* slider = Slider(*form, "tbOutPre");
    Click(slider, QPoint(slider->width() - 3, slider->height() / 2));
    EXPECT_NE(Focus(), slider);
    ExpectWindowKeysWork();

    // Reached by Tab, the slider keeps its arrows until the user moves on.
    slider->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(Focus(), slider);
    const int before = Current();
    Key(Qt::Key_Space);
    EXPECT_FALSE(form->Parts().player.IsPlaying());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(slider, &leave);
    EXPECT_EQ(Focus(), slider);
    EXPECT_EQ(Current(), before);
}

TEST_F(WindowFocus, AListChosenWithTheMouseGivesTheKeysBackAfterTheChoice)
{
    UseShippedZoomList();  // whatever message file lies beside the test
    form->Parts().pages.Select(SelectedTabIndex::Source);
    QComboBox* list = Combo(*form, "cbScale");
    const int before = list->currentIndex();
    QTest::mousePress(list, Qt::LeftButton, Qt::NoModifier, list->rect().center());  // opens its popup
    QApplication::processEvents();
    ASSERT_TRUE(list->view()->isVisible());
    QTest::mouseRelease(list->view()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(-5, -5));
    QTest::keyClick(list->view(), Qt::Key_Down);
    QTest::keyClick(list->view(), Qt::Key_Return);  // an entry picked
    QApplication::processEvents();
    ASSERT_FALSE(list->view()->isVisible());
    EXPECT_EQ(list->currentIndex(), before + 1);
    EXPECT_NE(Focus(), list);
    ExpectWindowKeysWork();

    // Focused by the mouse and left by the pointer without a choice.
    list->setFocus(Qt::MouseFocusReason);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(list, &leave);
    EXPECT_NE(Focus(), list);
    ExpectWindowKeysWork();

    // Reached by Tab, it keeps Space and the arrows for itself.
    list->setFocus(Qt::TabFocusReason);
    QApplication::sendEvent(list, &leave);
    EXPECT_EQ(Focus(), list);
}

}  // namespace
}  // namespace frameloom::test
