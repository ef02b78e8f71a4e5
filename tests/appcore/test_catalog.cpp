/*
 * Checks how message texts are read from an INI-style file: lists counted by an Items key, limits
 * on how many entries are kept, defaults for a missing file, and the file name put into a hint.
 * The first tests build small files in memory or in a temporary folder. The parameterised ones
 * then hold both shipped language files against the program's own table of keys and its counts of
 * named messages, so a text added on one side alone makes them fail.
 */
#include "appcore/ini_file.h"
#include "appcore/message_catalog.h"
#include "encoding/cp932.h"
#include "support/files.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

namespace frameloom {
namespace {

// The loader takes CP932 bytes, so the text is encoded first. Passed on as UTF-8, Japanese text
// would be read wrongly.
IniFile FromText(const QString& text)
{
    IniFile ini;
    ini.LoadFromBytes(ToCp932(text));
    return ini;
}

TEST(CatalogLists, ItemsConvention)
{
    // Items alone decides the length of a list; the numbered keys are not counted. Zero, a
    // negative number, a word or no Items at all each give an empty list, even though key 0 is
    // there.
    const IniFile ini = FromText("[Zero]\nItems=0\n0=a\n"
                                 "[NoItems]\n0=a\n"
                                 "[Gap]\nItems=3\n0=a\n2=c\n"
                                 "[Negative]\nItems=-4\n0=a\n"
                                 "[Huge]\nItems=2000000000\n0=a\n"
                                 "[Text]\nItems=two\n0=a\n");
    EXPECT_TRUE(ReadList(ini, "Zero").isEmpty());
    EXPECT_TRUE(ReadList(ini, "NoItems").isEmpty());
    // A missing number in between gives an empty entry, so "c" keeps index 2 and does not move up
    // to 1.
    EXPECT_EQ(ReadList(ini, "Gap"), (QStringList{"a", "", "c"}));
    EXPECT_TRUE(ReadList(ini, "Negative").isEmpty());
    EXPECT_TRUE(ReadList(ini, "Text").isEmpty());
    // A damaged count cannot make millions of entries.
    EXPECT_EQ(ReadList(ini, "Huge").size(), kMaxListItems);
    // The third argument caps the length: of the three items only indexes 0 and 1 are returned.
    EXPECT_EQ(ReadList(ini, "Gap", 2), (QStringList{"a", ""}));
}

TEST(Catalog, KeptArraysHoldAtMostTheirCapacity)
{
    // Twenty errors are more than the catalog keeps, and two cautions are fewer than have names,
    // so both ends are tried.
    QString text = "[Errors]\nItems=20\n";
    for (int i = 0; i < 20; ++i)
        text += QString("%1=e%1\n").arg(i);
    text += "[Cautions]\nItems=2\n0=c0\n1=c1\nCaption=Watch out\n";
    const MessageCatalog c = LoadMessageCatalog(FromText(text));
    EXPECT_EQ(c.errors.size(), size_t(MessageCatalog::kErrorCapacity));
    EXPECT_EQ(c.Text(ErrorMessage::UnknownError), "e13");
    // The file does have an "e14", but it lies past the kept entries. An index outside them, a
    // negative one too, gives an empty text and is never used to reach into the array.
    EXPECT_EQ(c.Text(ErrorMessage(14)), "");
    EXPECT_EQ(c.Text(Caution::CannotBeUndone), "c1");
    EXPECT_EQ(c.Text(Caution::DropWork), "");
    EXPECT_EQ(c.Text(Caution(-1)), "");
    EXPECT_EQ(c.cautionCaption, "Watch out");
}

TEST(Catalog, MissingFileGivesTheDocumentedDefaultsAndBlankTexts)
{
    QTemporaryDir dir;
    MessageCatalog c = LoadMessageCatalog(dir.filePath("nothing.MSG"));
    EXPECT_EQ(c.fontName, "FixedSys");
    EXPECT_EQ(c.cautionCaption, "Cautions");
    EXPECT_EQ(c.okCaption, "OK");
    EXPECT_EQ(c.cancelCaption, "CANCEL");
    EXPECT_EQ(c.quitText, "");
    // The confirm texts are read by a function of their own, so their defaults are checked apart
    // from the catalog's.
    const ConfirmTexts confirm = ReadConfirmTexts(dir.filePath("nothing.MSG"));
    EXPECT_EQ(confirm.caption, "Confirm");
    EXPECT_EQ(confirm.ok, "OK");
    EXPECT_EQ(confirm.cancel, "CANCEL");
    // The control actions are still listed without a file; only their texts and items are empty.
    for (const ControlAction& a : c.controlActions) {
        EXPECT_TRUE(a.text.isEmpty()) << a.control.toStdString();
        EXPECT_TRUE(a.items.isEmpty()) << a.control.toStdString();
    }
    // The button captions are kept for the insertion dialog.
    KeepConfirmCaptions(c, ConfirmTexts{"C", "Yes", "No"});
    EXPECT_EQ(c.okCaption, "Yes");
    EXPECT_EQ(c.cancelCaption, "No");
}

TEST(HintTemplate, FirstPercentFIsTheFileName)
{
    struct Case {
        const char* hintTemplate;
        const char* expected;
    };
    // Only the first %f is replaced, so "%f%f" becomes the name followed by a plain "%f". A
    // template without it comes back unchanged, and a lone percent sign is left as it is.
    const Case cases[] = {
        {"Delete %f now", "Delete C:\\a.avi now"},
        {"Delete the file", "Delete the file"},
        {"%f%f", "C:\\a.avi%f"},
        {"%f and %f", "C:\\a.avi and %f"},
        {"", ""},
        {"100%", "100%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyHintTemplate(c.hintTemplate, "C:\\a.avi"), QString(c.expected)) << c.hintTemplate;
}

TEST(OnDemandTexts, AreReadAfreshAtEveryUse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Frameloom.MSG");
    ASSERT_TRUE(WriteBytes(
        path, ToCp932(QStringLiteral("[Hint]\nabbDelPic=消す %f\n[Caption]\nAboutTitle=情報\nFormFTitle=範囲\n"))));
    EXPECT_EQ(ReadDeleteFileHint(path, "/x/a.png"), QStringLiteral("消す /x/a.png"));
    EXPECT_EQ(ReadAboutTitle(path), QStringLiteral("情報"));
    EXPECT_EQ(ReadFrameRangeTexts(path).title, QStringLiteral("範囲"));
    // The same path is rewritten between the reads, so a text kept from the first read would show
    // up here. The new hint has no %f and so leaves the name out, and the title that is now
    // missing reads as empty.
    ASSERT_TRUE(WriteBytes(path, ToCp932(QStringLiteral("[Hint]\nabbDelPic=削除\n[Caption]\nAboutTitle=About\n"))));
    EXPECT_EQ(ReadDeleteFileHint(path, "/x/a.png"), QStringLiteral("削除"));
    EXPECT_EQ(ReadAboutTitle(path), "About");
    EXPECT_EQ(ReadFrameRangeTexts(path).title, "");
}

// ---- the shipped message files ---------------------------------------------

class ShippedMessageFile : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedMessageFile, HoldsEveryKeyTheProgramReads)
{
    QFile file(GetParam());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << GetParam();
    const QByteArray bytes = file.readAll();
    // CP932, not UTF-8: decoding gives no replacement characters.
    const QString text = FromCp932(bytes);
    EXPECT_FALSE(text.contains(QChar(0xFFFD)));
    IniFile ini;
    ini.LoadFromBytes(bytes);

    const std::vector<CatalogKey> keys = CatalogKeysRead();
    // With an empty table the loop below would check nothing and still pass.
    ASSERT_GT(keys.size(), 100u);  // the tables are really there
    for (const CatalogKey& k : keys) {
        const std::string where = k.section.toStdString() + "/" + k.key.toStdString();
        // A key of kind Text is one value. Any other kind is a list, which needs Items and then
        // every number from 0 to Items - 1.
        if (k.kind == CatalogKey::Kind::Text) {
            const auto value = ini.Value(k.section, k.key);
            ASSERT_TRUE(value.has_value()) << "missing " << where;
            // A container panel's caption is deliberately blank; all else says something.
            if (!(k.section == "Caption" && k.key == "Panel18")) {
                EXPECT_FALSE(value->trimmed().isEmpty()) << "blank " << where;
            }
            continue;
        }
        ASSERT_TRUE(ini.Value(k.section, "Items").has_value()) << "no Items in " << where;
        // An Items value that is no number reads as -1 and fails the next check, as zero does.
        const int items = ini.ReadInteger(k.section, "Items", -1);
        ASSERT_GT(items, 0) << where;
        // A required count of 0 means that the list may have any length above zero.
        if (k.requiredItems > 0) {
            EXPECT_EQ(items, k.requiredItems) << where;
        }
        for (int i = 0; i < items; ++i) {
            const auto entry = ini.Value(k.section, QString::number(i));
            ASSERT_TRUE(entry.has_value()) << where << i;
            EXPECT_FALSE(entry->trimmed().isEmpty()) << where << i;
        }
        // Zoom values must fall strictly, and the third must be 100. So 400, 200, 100 passes,
        // while 400, 400, 100 fails at index 1. Starting from INT_MAX lets the first entry be as
        // large as it likes.
        if (k.zoomList) {
            ASSERT_GE(items, 3) << where;
            int previous = INT_MAX;
            for (int i = 0; i < items; ++i) {
                bool ok = false;
                const int zoom = ini.ReadString(k.section, QString::number(i), "").toInt(&ok);
                EXPECT_TRUE(ok && zoom > 0) << where << i;
                EXPECT_LT(zoom, previous) << "zoom list not descending at " << i;
                previous = zoom;
            }
            EXPECT_EQ(ini.ReadString(k.section, "2", ""), "100");
        }
    }
    const MessageCatalog catalog = LoadMessageCatalog(ini);
    // The shipped hint must have a place for the file name, or the name would be lost without
    // notice.
    EXPECT_TRUE(ApplyHintTemplate(ini.ReadString("Hint", "abbDelPic", ""), "X").contains("X"));
    EXPECT_FALSE(catalog.FileType(1).isEmpty());
    EXPECT_TRUE(catalog.FileType(1).endsWith(' ')) << "file-type texts are followed directly by the pattern";
    for (const char* key : {"FrameCount", "SourceFrameCount"})
        EXPECT_TRUE(ini.ReadString("Messages", key, "").contains("%1")) << key;
    for (const char* key : {"FrameCountOne", "SourceFrameCountOne"})
        EXPECT_FALSE(ini.ReadString("Messages", key, "").isEmpty()) << key;
    EXPECT_TRUE(ini.ReadString("File", "Clips", "").endsWith(' ')) << "followed directly by the pattern";
    EXPECT_FALSE(catalog.insertOneText.contains("%1"));
    EXPECT_NE(catalog.insertSourceOneText, catalog.insertOneText);
}

// The named texts of message_keys.h are exactly the file's numbered ones.
TEST_P(ShippedMessageFile, NumbersEveryErrorAndCautionThatHasAName)
{
    QFile file(GetParam());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << GetParam();
    IniFile ini;
    ini.LoadFromBytes(file.readAll());
    // The file's Items must equal the count in the program. For a count of 3, the texts 0, 1 and 2
    // must be there and not blank, and a key 3 must not exist.
    for (const auto& [section, count] :
         {std::pair{"Errors", kErrorMessageCount}, std::pair{"Cautions", kCautionCount}}) {
        EXPECT_EQ(ini.ReadInteger(section, "Items", -1), count) << section;
        for (int i = 0; i < count; ++i)
            EXPECT_FALSE(ini.ReadString(section, QString::number(i), "").trimmed().isEmpty()) << section << "/" << i;
        EXPECT_FALSE(ini.Value(section, QString::number(count)).has_value()) << section << " has an unnamed text";
    }
}

// The test names depend on the order of the values: index 0 is called "ja", so the Japanese file
// must stay first.
INSTANTIATE_TEST_SUITE_P(BothLanguages, ShippedMessageFile, ::testing::Values(FRAMELOOM_MSG_JA, FRAMELOOM_MSG_EN),
                         [](const auto& info) { return std::string(info.index == 0 ? "ja" : "en"); });

TEST(ShippedMessageFileJa, IsJapaneseInCp932)
{
    QFile file(FRAMELOOM_MSG_JA);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    IniFile ini;
    ini.LoadFromBytes(bytes);
    // "素材" in CP932: 0x91 0x66 0x8D 0xDE.
    EXPECT_TRUE(bytes.contains(QByteArray("\x91\x66\x8D\xDE", 4)));
    // The same word is read again through the INI reader, so both the raw bytes and their decoding
    // are checked.
    EXPECT_EQ(ini.ReadString("Caption", "TabSheet1", ""), QStringLiteral("素材"));
}

}  // namespace
}  // namespace frameloom
