/*
 * Checks how the texts of a message file reach a window's controls. An ini text is encoded to
 * CP932 bytes in memory, loaded as a message catalogue and applied to a bare window through a
 * lookup by object name. The tests then read texts, tooltips, visibility and selector entries back
 * from the controls, and the first also reads the returned list of names that were not found.
 */
#include "app/catalog_controls.h"
#include "appcore/ini_file.h"
#include "appcore/message_catalog.h"
#include "encoding/cp932.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

IniFile FromText(const QString& text)
{
    IniFile ini;
    ini.LoadFromBytes(ToCp932(text));
    return ini;
}

// A few controls of the main window, found by object name.
struct Controls {
    // Parent of the controls added below: findChild searches it, and it destroys them with itself.
    QWidget window;
    // Returns a QObject, not a QWidget, because the help item is a QAction. An unknown name gives
    // null, which is how a control comes to be missing.
    QObject* Find(const QString& name) { return window.findChild<QObject*>(name); }
    template <class W> W* Add(const char* name)
    {
        auto* w = new W(&window);
        w->setObjectName(name);
        return w;
    }
};

TEST(Catalog, TextsLandOnTheirControlsAndTheLaterReadWins)
{
    // Keys and object names may differ: Caption/TabSheet1 ends up on SozaiBtn, Caption/HelpBtn1 on
    // Help1 and Hint/MinimizeBtn on MinmizeBtn.
    const MessageCatalog c = LoadMessageCatalog(
        FromText("[Caption]\nTabSheet1=素材\nLabel2=倍率\nckFix=固定\nHelpBtn1=ヘルプ\nLabel10=上限\n"
                 "[Hint]\nabbOutPreDel=消す\ncbFColor=色\nMinimizeBtn=最小化\nabbInPic=動画\n"
                 "[Buttons]\nDelete=削除\n"
                 "[DecColor]\nItems=2\n0=カラー\n1=グレー\n"
                 "[Scale]\nItems=2\n0=200\n1=100\n"));
    Controls ui;
    auto* sourceTab = ui.Add<QPushButton>("SozaiBtn");
    auto* zoomLabel = ui.Add<QLabel>("Label2");
    auto* frameLimitLabel = ui.Add<QLabel>("Label10");
    // A preset text tells a control left alone from one that was blanked; the tooltip of SmlDelBtn
    // below is preset for the same reason.
    frameLimitLabel->setText("placeholder");
    auto* keepAspectCheck = ui.Add<QCheckBox>("ckFix");
    auto* del = ui.Add<QPushButton>("abbOutPreDel");
    auto* smallDel = ui.Add<QPushButton>("SmlDelBtn");
    smallDel->setToolTip("placeholder");
    auto* fColor = ui.Add<QComboBox>("cbFColor");
    auto* fontColor = ui.Add<QComboBox>("cbFontColor");
    // Hidden beforehand, so that its being visible afterwards is the work of the apply call, which
    // swaps it with cbFColor.
    fontColor->hide();
    auto* minimize = ui.Add<QPushButton>("MinmizeBtn");
    auto* decColor = ui.Add<QComboBox>("cbDecColor");
    auto* scale = ui.Add<QComboBox>("cbScale");
    auto* movieButton = ui.Add<QPushButton>("abbInPic");
    auto* helpItem = new QAction(&ui.window);
    helpItem->setObjectName("Help1");
    // isVisible is false for a child of a window that is not shown, so the visibility checks need
    // this.
    ui.window.show();

    const QStringList missing = ApplyCatalogToControls(c, [&](const QString& n) { return ui.Find(n); });

    EXPECT_EQ(sourceTab->text(), "素材");
    EXPECT_EQ(zoomLabel->text(), "倍率");
    EXPECT_EQ(keepAspectCheck->text(), "固定");
    EXPECT_EQ(helpItem->text(), "ヘルプ");
    EXPECT_EQ(c.helpCaption, "ヘルプ");
    // Label10 only keeps its prefix in the catalogue; the label shows prefix + limit.
    EXPECT_EQ(frameLimitLabel->text(), "placeholder");
    EXPECT_EQ(c.frameLimitPrefix, "上限");
    EXPECT_EQ(del->text(), "削除");
    EXPECT_EQ(smallDel->text(), "削除");
    EXPECT_EQ(del->toolTip(), "消す");
    // No Hint/SmlDelBtn: blanked, although Hint/abbOutPreDel exists.
    EXPECT_EQ(smallDel->toolTip(), "");
    // Hint/cbFColor serves both selectors.
    EXPECT_EQ(fColor->toolTip(), "色");
    EXPECT_EQ(fontColor->toolTip(), "色");
    EXPECT_FALSE(fColor->isVisible());
    EXPECT_TRUE(fontColor->isVisible());
    EXPECT_EQ(minimize->toolTip(), "最小化");
    EXPECT_EQ(movieButton->toolTip(), "動画");
    EXPECT_EQ(decColor->count(), 2);
    EXPECT_EQ(decColor->currentIndex(), 0);
    // Entries keep the order of their numbered keys: 0=200 comes first, 1=100 second.
    EXPECT_EQ(scale->itemText(1), "100");
    // Controls this test window lacks are reported once each.
    EXPECT_TRUE(missing.contains("cbEffect"));
    EXPECT_EQ(missing.count("abbInPic"), 0);
    EXPECT_EQ(missing.count("PictBtn"), 1);
    EXPECT_FALSE(missing.contains("Label10"));  // kept, not put on a control
}

// A QComboBox without entries has the current index -1, so applying an empty list must not force a
// selection of entry 0.
TEST(Catalog, EmptyListLeavesTheSelectorWithoutSelection)
{
    const MessageCatalog c = LoadMessageCatalog(FromText("[DecColor]\nItems=0\n"));
    Controls ui;
    auto* decColor = ui.Add<QComboBox>("cbDecColor");
    ApplyCatalogToControls(c, [&](const QString& n) { return ui.Find(n); });
    EXPECT_EQ(decColor->count(), 0);
    EXPECT_EQ(decColor->currentIndex(), -1);
}

}  // namespace
}  // namespace frameloom
