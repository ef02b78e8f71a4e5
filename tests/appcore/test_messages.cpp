/*
 * Checks the message boxes by calling the reporting functions against a scripted modal seam, which
 * records each box and hands back queued answers. The catalog given to them holds numbered texts,
 * so an expected string tells which entry was picked. The fatal-error test runs the real event
 * loop and leaves the settings write-back blocked for the process, so tests that save settings
 * can't follow it there.
 */
#include "appcore/message_catalog.h"
#include "appcore/messages.h"
#include "appcore/settings.h"

#include "support/scripted_modal_seam.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace frameloom {
namespace {

MessageCatalog Catalog()
{
    // Each slot carries its own index, so a lookup that is off by one shows up as a different
    // number.
    MessageCatalog c;
    for (int i = 0; i < MessageCatalog::kErrorCapacity; ++i)
        c.errors[size_t(i)] = QString("error %1").arg(i);
    for (int i = 0; i < MessageCatalog::kCautionCapacity; ++i)
        c.cautions[size_t(i)] = QString("caution %1").arg(i);
    c.cautionCaption = "Careful";
    c.quitCaption = "Exit";
    c.quitText = "Really exit?";
    return c;
}

TEST(ReportErrorCode, TextByCode)
{
    const MessageCatalog c = Catalog();
    struct Case {
        int code;
        const char* text;
    };
    // Codes of zero or less share entry 0, so -5 gives "error 0". 13 is the last code here with a
    // catalog text; 14 and 1000 give "Error:" and the bare number.
    const Case cases[] = {{-5, "error 0"},  {0, "error 0"},   {1, "error 1"},      {7, "error 7"},
                          {13, "error 13"}, {14, "Error:14"}, {1000, "Error:1000"}};
    for (const Case& k : cases) {
        // A new seam for each code keeps index 0 below pointing at this code's box.
        ScriptedModalSeam seam;
        ReportErrorCode(seam, c, k.code);
        ASSERT_EQ(seam.Messages().size(), 1u);
        EXPECT_EQ(seam.Messages()[0].text, k.text) << k.code;
        EXPECT_EQ(seam.Messages()[0].caption, "Error");
        EXPECT_EQ(seam.Messages()[0].icon, MessageIcon::Warning);
        EXPECT_EQ(seam.Messages()[0].buttons, MessageButtons::Ok);
    }
}

TEST(ShowAppMessage, IconsAndButtonSets)
{
    struct IconCase {
        AppMessageType type;
        MessageIcon icon;
    };
    const IconCase icons[] = {{AppMessageType::Warning, MessageIcon::Warning},
                              {AppMessageType::Error, MessageIcon::Error},
                              {AppMessageType::Information, MessageIcon::Information},
                              {AppMessageType::Confirmation, MessageIcon::Question},
                              {AppMessageType::Custom, MessageIcon::None}};
    for (const IconCase& k : icons)
        EXPECT_EQ(AppMessageIcon(k.type), k.icon);

    struct ButtonCase {
        AppButtons set;
        MessageButtons layout;
    };
    // Ok is looked at first, and then only Cancel matters: Ok, Yes and Cancel together give
    // OkCancel. Without Ok, Yes brings No along even when it wasn't asked for, and Cancel widens
    // that to three buttons. Retry with Ignore but no Abort falls back to a single Ok, as the
    // empty set does.
    const ButtonCase buttons[] = {
        {kButtonOk, MessageButtons::Ok},
        {kButtonOk | kButtonCancel, MessageButtons::OkCancel},
        {kButtonOk | kButtonYes | kButtonCancel, MessageButtons::OkCancel},
        {kButtonYes, MessageButtons::YesNo},
        {kButtonYes | kButtonNo, MessageButtons::YesNo},
        {kButtonYes | kButtonCancel, MessageButtons::YesNoCancel},
        {kButtonAbort, MessageButtons::AbortRetryIgnore},
        {kButtonRetry | kButtonIgnore, MessageButtons::Ok},
        {0, MessageButtons::Ok},
    };
    for (const ButtonCase& k : buttons)
        EXPECT_EQ(AppMessageButtons(k.set), k.layout) << k.set;

    ScriptedModalSeam seam;
    // The answer is queued before the call, because ShowAppMessage returns the id the box was
    // closed with.
    seam.QueueMessage(kIdNo);
    EXPECT_EQ(ShowAppMessage(seam, "Go?", AppMessageType::Confirmation, kButtonYes | kButtonNo), kIdNo);
    ASSERT_EQ(seam.Messages().size(), 1u);
    EXPECT_EQ(seam.Messages()[0].caption, "Frameloom");
    EXPECT_EQ(seam.Messages()[0].text, "Go?");
}

TEST(WarningBox, CautionTextAndCaption)
{
    ScriptedModalSeam seam;
    ShowCaution(seam, Catalog(), Caution::OverSizeLimit);
    ASSERT_EQ(seam.Messages().size(), 1u);
    // This ties OverSizeLimit to catalog entry 4, so reordering the cautions without moving the
    // texts fails here.
    EXPECT_EQ(seam.Messages()[0].text, "caution 4");
    EXPECT_EQ(seam.Messages()[0].caption, "Careful");
    EXPECT_EQ(seam.Messages()[0].icon, MessageIcon::Warning);
    EXPECT_EQ(seam.Messages()[0].buttons, MessageButtons::Ok);
}

TEST(AskQuit, OnlyOkLetsTheWindowClose)
{
    ScriptedModalSeam seam;
    // Answers are used up in the order queued: Ok for the first question, Cancel for the second.
    seam.QueueMessage(kIdOk);
    seam.QueueMessage(kIdCancel);
    EXPECT_TRUE(AskQuit(seam, Catalog()));
    EXPECT_FALSE(AskQuit(seam, Catalog()));
    ASSERT_EQ(seam.Messages().size(), 2u);
    EXPECT_EQ(seam.Messages()[0].text, "Really exit?");
    EXPECT_EQ(seam.Messages()[0].caption, "Exit");
    EXPECT_EQ(seam.Messages()[0].buttons, MessageButtons::OkCancel);
}

// Runs in its own process under ctest: it blocks the settings write-back.
TEST(ReportFatalError, ShowsTheTwoLinesEndsTheLoopAndWritesNoSettings)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("Frameloom.INI");
    ScriptedModalSeam seam;
    const MessageCatalog catalog = Catalog();
    // The zero delay puts the failure inside the running loop. Capturing by reference works
    // because exec() returns before these locals end.
    QTimer::singleShot(0, [&] {
        RunGuarded(seam, catalog, [] { throw std::runtime_error("not shown to the user"); });
        // A second failure on the way out adds no second box.
        RunGuarded(seam, catalog, [] { throw 1; });
    });
    // A second timer that would quit normally never gets the chance.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(0); });
    // The late timer exits with 0, so a report that fails to end the loop shows up as a wrong exit
    // code instead of a hang.
    EXPECT_EQ(QCoreApplication::exec(), EXIT_FAILURE);

    ASSERT_EQ(seam.Messages().size(), 1u);
    // Entries 10 and 11 make up the text, joined by CR LF; the exception's own words must not
    // appear.
    EXPECT_EQ(seam.Messages()[0].text, "error 10\r\nerror 11");
    EXPECT_EQ(seam.Messages()[0].caption, "Frameloom");
    EXPECT_EQ(seam.Messages()[0].icon, MessageIcon::Error);
    EXPECT_EQ(seam.Messages()[0].buttons, MessageButtons::Ok);
    EXPECT_TRUE(SettingsWriteBackBlocked());
    // The folder exists and is writable, so only the block can make this save fail.
    EXPECT_FALSE(SaveSettings(ini, Settings{}));
    EXPECT_FALSE(QFileInfo::exists(ini));

    // A failure before the event loop runs (during start-up) still ends it
    // as soon as it starts. (Requests left over from above are drained first.)
    QCoreApplication::processEvents();
    // QCoreApplication::exit() has no effect before exec(), so the report must leave something
    // behind that ends the loop once it starts.
    ReportFatalError(seam, catalog);
    QTimer::singleShot(5000, [] { QCoreApplication::exit(0); });
    EXPECT_EQ(QCoreApplication::exec(), EXIT_FAILURE);
    // The earlier box is still the only one, so a repeated fatal report stays silent.
    EXPECT_EQ(seam.Messages().size(), 1u);
}

TEST(RunGuarded, PassesQuietCommandsThrough)
{
    ScriptedModalSeam seam;
    int runs = 0;
    RunGuarded(seam, Catalog(), [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(seam.Messages().empty());
}

}  // namespace
}  // namespace frameloom
