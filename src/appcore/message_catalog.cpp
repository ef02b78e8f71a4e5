/*
 * Reads the program's texts from a message file, driven by a table instead of code for each text.
 * LoadMessageCatalog walks kCatalogReads in order, stores texts in catalog members and records
 * what is to be done to controls as a list of actions in the same order; it touches no control
 * itself. Texts of the confirmation, the frame range, the about title and licence and the delete
 * hint have readers of their own, which callers use when they need them. CatalogKeysRead lists the
 * keys of the table and of those readers, and MessageFileProblem in language.cpp uses that list to
 * recognise a message file. A missing file or key is no error: the read gives its default.
 */
#include "appcore/message_catalog.h"

#include "appcore/ini_file.h"

#include <set>
#include <utility>

namespace frameloom {

namespace {

using Op = ControlAction::Op;

// One read of the message file and where its text goes. LoadMessageCatalog
// runs the table from top to bottom, and CatalogKeysRead lists its keys, so
// the program and the check of shipped files cannot disagree.
struct Read {
    // Text reads one key, List reads a section's "Items" count and its numbered entries, and
    // Action reads nothing and only records a step for a control.
    enum class What { Text, List, Action };
    What what = What::Text;
    const char* section = nullptr;
    const char* key = nullptr;                                  // Text
    const char* defaultText = nullptr;                          // Text; null: ""
    // The targets are pointers to members, so a row names a field of whichever catalog is being
    // filled. The targets are independent of each other: one Text row can store its text and also
    // send it to a control.
    QString MessageCatalog::*kept = nullptr;                    // Text kept for later
    std::vector<QString> MessageCatalog::*keptArray = nullptr;  // List kept, fixed capacity
    QStringList MessageCatalog::*keptList = nullptr;            // List kept, or Text appended
    // A negative capacity sets no limit of the row's own; ReadList then stops at kMaxListItems
    // only.
    int capacity = -1;
    // Used by Text and Action rows. LoadMessageCatalog records AppendItems for a List row whatever
    // this holds.
    Op op = Op::SetCaption;          // for `control`
    const char* control = nullptr;   // control receiving the text, list or action
    const char* control2 = nullptr;  // a second control receiving the same hint
    // Not enforced while loading: this and zoomList are only passed on to CatalogKeysRead, for
    // checks of a message file.
    int requiredItems = 0;
    bool zoomList = false;
};

// With no control set, the text is stored and no action is recorded.
constexpr Read Kept(const char* section, const char* key, QString MessageCatalog::*kept,
                    const char* defaultText = nullptr)
{
    Read r;
    r.section = section;
    r.key = key;
    r.kept = kept;
    r.defaultText = defaultText;
    return r;
}

// `Caption`/key onto the control of that name (or `control`).
constexpr Read Caption(const char* key, const char* control = nullptr)
{
    Read r;
    r.section = "Caption";
    r.key = key;
    r.control = control ? control : key;
    return r;
}

// Unlike Caption, a missing control here means none at all, not the control named like the key.
// "HelpBtn1" is stored in helpCaption and also sent to "Help1", whereas "EndConfirm" is only
// stored.
constexpr Read CaptionKept(const char* key, QString MessageCatalog::*kept, const char* control = nullptr)
{
    Read r = Kept("Caption", key, kept);
    r.control = control;
    return r;
}

// These texts are appended to one list, so their index there follows the order of the rows:
// FileDir is 0, FileName 1, FileKind 2, FileOpen 3 and FileCancel 4. Inserting or moving such a
// row shifts the ones after it.
constexpr Read CaptionUnused(const char* key)
{
    Read r;
    r.section = "Caption";
    r.key = key;
    r.keptList = &MessageCatalog::unusedCaptions;
    return r;
}

// Reaching the third parameter means giving the second as well, which is why the cbFColor row
// repeats its key as the control.
constexpr Read Hint(const char* key, const char* control = nullptr, const char* control2 = nullptr)
{
    Read r;
    r.section = "Hint";
    r.key = key;
    r.op = Op::SetHint;
    r.control = control ? control : key;
    r.control2 = control2;
    return r;
}

// The control is always spelled out because keys here are not control names, and one key may serve
// two controls: "Delete" goes to abbOutPreDel and to SmlDelBtn. The op stays at its initial
// SetCaption.
constexpr Read ButtonCaption(const char* key, const char* control)
{
    Read r;
    r.section = "Buttons";
    r.key = key;
    r.control = control;
    return r;
}

// The capacity does two jobs: it caps how many items are read, which keeps the copy into the array
// in LoadMessageCatalog within bounds, and it is the number of items a complete file should hold.
// It must not exceed the size of the array in MessageCatalog.
constexpr Read KeptList(const char* section, std::vector<QString> MessageCatalog::*kept, int capacity)
{
    Read r;
    r.what = Read::What::List;
    r.section = section;
    r.keptArray = kept;
    r.capacity = capacity;
    r.requiredItems = capacity;
    return r;
}

// Sets no capacity, so a file may give a control more items than requiredItems, up to
// kMaxListItems.
constexpr Read ControlList(const char* section, const char* control, int requiredItems, bool zoomList = false)
{
    Read r;
    r.what = Read::What::List;
    r.section = section;
    r.op = Op::AppendItems;
    r.control = control;
    r.requiredItems = requiredItems;
    r.zoomList = zoomList;
    return r;
}

constexpr Read UnshownList(const char* section, QStringList MessageCatalog::*kept)
{
    Read r;
    r.what = Read::What::List;
    r.section = section;
    r.keptList = kept;
    return r;
}

// Where an action stands among the rows matters. SelectFirst for cbDecColor follows the row that
// appends its items; placed earlier, it would be recorded before there is anything to select.
constexpr Read Act(Op op, const char* control)
{
    Read r;
    r.what = Read::What::Action;
    r.op = op;
    r.control = control;
    return r;
}

// Item counts the program relies on: the effect, dither and reduction tables,
// the creation patterns, the decorations, the 14 text colours and the motions.
enum RequiredItems : int {
    // These counts reach CatalogKeysRead through ControlList. A shorter list in the file is still
    // loaded as it is, neither padded nor refused.
    kEffectItems = 11,
    kDitherItems = 9,
    kReductionItems = 2,
    kPatternItems = 8,
    kTextColourItems = 14,
    kDecorationItems = 5,
    kMotionItems = 6,
};

using MC = MessageCatalog;

// The reads of LoadMessageCatalog, in order.
const Read kCatalogReads[] = {
    // 1. font name
    Kept("Application", "DefaultFont", &MC::fontName, "FixedSys"),
    // 2. the list sections
    KeptList("Errors", &MC::errors, MC::kErrorCapacity),
    Kept("Cautions", "Caption", &MC::cautionCaption, "Cautions"),
    KeptList("Cautions", &MC::cautions, MC::kCautionCapacity),
    KeptList("SaveAllMsg", &MC::saveAllTexts, MC::kSaveAllCapacity),
    KeptList("Messages", &MC::insertionTexts, MC::kInsertionCapacity),
    KeptList("File", &MC::fileTypes, MC::kFileTypeCapacity),
    ControlList("CEffect", "cbEffect", kEffectItems),
    ControlList("Dithering", "cbDither", kDitherItems),
    ControlList("DecColor", "cbDecColor", kReductionItems),
    Act(Op::SelectFirst, "cbDecColor"),
    ControlList("Animation", "cbCutK", kPatternItems),
    ControlList("FontColor", "cbFColor", kTextColourItems),
    ControlList("FontEffect", "cbFEffect", kDecorationItems),
    UnshownList("FontBGColor", &MC::fontBgColors),
    ControlList("Scale", "cbScale", 0, true),
    // 3. captions
    Caption("TabSheet1", "SozaiBtn"),
    Caption("TabSheet2", "KoukaBtn"),
    Caption("TabSheet3", "TextBtn"),
    Caption("Label2"),
    Caption("Label3"),
    Caption("Label4"),
    Caption("Label5"),
    Caption("ckFix"),
    Caption("Panel6"),
    Caption("Panel29"),
    Caption("Panel30"),
    Caption("Panel28"),
    Caption("Label1"),
    CaptionKept("Label10", &MC::frameLimitPrefix),
    Caption("Panel33"),
    Caption("Label8"),
    Caption("Panel19"),
    Caption("Panel18"),
    Caption("Panel14"),
    Caption("Panel16"),
    Caption("Label19"),
    Caption("cboxBold"),
    Caption("cboxItalic"),
    Caption("cboxUnderL"),
    Caption("cboxStrikeOut"),
    Caption("Label16"),
    Caption("DecColorPnl"),
    // The owner-drawn colour swatches replace the plain colour list.
    Act(Op::Hide, "cbFColor"),
    Act(Op::Show, "cbFontColor"),
    Caption("Label17"),
    Caption("Label12"),
    Caption("Panel15"),
    Caption("Label11"),
    CaptionKept("LEADDlg1", &MC::pictureDialogTitle),
    CaptionUnused("FileDir"),
    CaptionUnused("FileName"),
    CaptionUnused("FileKind"),
    CaptionKept("FilePreview", &MC::previewCaption),
    Kept("Caption", "RecentFiles", &MC::recentFilesCaption, "Recent files:"),
    CaptionUnused("FileOpen"),
    CaptionUnused("FileCancel"),
    CaptionKept("EndConfirm", &MC::quitCaption),
    Kept("DialogMessage", "EndConfirm", &MC::quitText),
    CaptionKept("HelpBtn1", &MC::helpCaption, "Help1"),
    CaptionKept("HelpBtn2", &MC::aboutCaption, "About1"),
    CaptionKept("StartPos", &MC::startPosQuestion),
    CaptionKept("EndPos", &MC::endPosQuestion),
    Kept("Caption", "FrameNotDecoded", &MC::undecodedFrameText, "%1"),
    // 4. hints
    Hint("abbInPic"),
    Hint("abbDelPic"),
    Hint("abbInClr"),
    Hint("abbFLoad"),
    Hint("abbFSave"),
    Hint("abbFSaveAll"),
    Hint("abbHelp"),
    Hint("abbHPAccess"),
    Hint("abbEnd"),
    Hint("abbInFrameStop"),
    Hint("abbInFramePlay"),
    Hint("abbInFrameBack"),
    Hint("abbInFrameNext"),
    Hint("cbCutK"),
    Hint("abbAreaResize"),
    Hint("cbScale"),
    Hint("MkFrm"),
    Hint("abbCutS"),
    Hint("abbCutE"),
    Hint("abbExecute"),
    Hint("abbOutPreStop"),
    Hint("abbOutPrePlay"),
    Hint("abbOutPreRep"),
    Hint("abbOutPreBack"),
    Hint("abbOutPreNext"),
    Hint("abbOutPreDel"),
    Hint("abbOutPreClr"),
    Hint("cbEffect"),
    Hint("cbDither"),
    Hint("cbDecColor"),
    Hint("abbUndo"),
    Hint("abbDesideEfA"),
    Hint("Memo1"),
    Hint("cbFEffect"),
    Hint("abbUndo2"),
    Hint("abbInsFont"),
    Hint("abbInsFontA"),
    Hint("QuitBtn"),
    Hint("cbFColor", "cbFColor", "cbFontColor"),
    Hint("MinimizeBtn", "MinmizeBtn"),
    // 5. button captions
    ButtonCaption("Delete", "abbOutPreDel"),
    ButtonCaption("Clear", "abbOutPreClr"),
    ButtonCaption("Restore", "abbAreaResize"),
    ButtonCaption("Start", "abbCutS"),
    ButtonCaption("End", "abbCutE"),
    ButtonCaption("Execute", "abbExecute"),
    ButtonCaption("Undo", "abbUndo"),
    ButtonCaption("Undo2", "abbUndo2"),
    ButtonCaption("Submit", "abbDesideEfA"),
    ButtonCaption("OneFrame", "abbInsFont"),
    ButtonCaption("AllFrame", "abbInsFontA"),
    ButtonCaption("Delete", "SmlDelBtn"),
    ButtonCaption("Clear", "SmlClrBtn"),
    // 6. command-bar and size labels
    Caption("MenuLbl1"),
    Caption("MenuLbl2"),
    Caption("MenuLbl3"),
    Caption("MenuLbl4"),
    Caption("MenuLbl5"),
    Caption("MenuLbl6"),
    Caption("MenuLbl7"),
    Caption("MenuLbl8"),
    Caption("MenuLbl9"),
    Caption("MenuLbl10"),
    Caption("SaveAllChk"),
    Caption("LargeLbl"),
    Caption("SmallLbl"),
    Caption("LargeLbl2"),
    Caption("SmallLbl2"),
    // 7. hints of the mode buttons and the SMALL frame buttons
    Hint("abbInPic"),
    Hint("PictBtn"),
    Hint("LinkBtn"),
    Hint("SmlDelBtn"),
    Hint("SmlClrBtn"),
    // 8. texts added since
    Kept("Messages", "FrameCount", &MC::insertCountText, "%1 frames"),
    Kept("Messages", "FrameCountOne", &MC::insertOneText, "1 frame"),
    Kept("File", "Clips", &MC::clipFilesText, "Clips "),
    Kept("Messages", "SourceFrameCount", &MC::insertSourceCountText, "%1 source frames"),
    Kept("Messages", "SourceFrameCountOne", &MC::insertSourceOneText, "1 source frame"),
    Kept("DialogMessage", "EndConfirmUnsaved", &MC::quitUnsavedText,
         "The output frames have not been saved. Do you want to exit Frameloom without saving them?"),
    Kept("DialogMessage", "ClearUnsaved", &MC::clearUnsavedQuestion,
         "The output frames have not been saved. Clear them all?"),
    Kept("DialogMessage", "DeleteAllSources", &MC::deleteAllSourcesQuestion,
         "Delete all source pictures and clips? The output frames made from them stay, but cannot be made again "
         "from these sources."),
    Kept("DialogMessage", "BulkNameTooLong", &MC::bulkNameTooLong,
         "The name may be at most %1 bytes long; a full-width character takes 2."),
    Kept("Caption", "ZoomFit", &MC::zoomFitText, "Fit"),
    // the unit view and the panel miniature
    KeptList("UnitView", &MC::unitViewTexts, MC::kUnitViewCapacity),
    // 9. the status line, the progress of long work and the cautions with numbers
    Kept("Status", "OutputFrame", &MC::statusOutputFrame, "frame %1 / %2"),
    Kept("Status", "Saved", &MC::statusSaved, "Saved %1, %2 frames, %3 bytes"),
    Kept("Status", "SavedPicture", &MC::statusSavedPicture, "Saved %1, %2 bytes"),
    Kept("Status", "Loaded", &MC::statusLoaded, "Loaded %1, %2 frames"),
    Kept("Status", "LoadedPicture", &MC::statusLoadedPicture, "Loaded %1"),
    Kept("Status", "BulkSaved", &MC::statusBulkSaved, "Saved %1 to %2, %3 files, %4 bytes"),
    Kept("Progress", "Import", &MC::progressImport, "Importing files..."),
    Kept("Progress", "Create", &MC::progressCreate, "Creating frames..."),
    Kept("Progress", "Apply", &MC::progressApply, "Applying the effect..."),
    Kept("Progress", "Save", &MC::progressSave, "Saving %1..."),
    Kept("Progress", "Load", &MC::progressLoad, "Loading %1..."),
    Kept("Progress", "BulkSave", &MC::progressBulkSave, "Saving the stills..."),
    Kept("Progress", "Cancel", &MC::progressCancel, "Cancel"),
    Kept("Cautions", "OverLimitSize", &MC::overLimitSize, "%1 would be %2 bytes, over the limit of %3."),
    Kept("Cautions", "FramesLeft", &MC::framesLeft, "Frames that can still be made: %1 (limit %2)."),
    Kept("Cautions", "PartlyRead", &MC::partlyRead, "%1 is damaged: %2 of %3 pictures read."),
    Kept("Cautions", "ImportFailed", &MC::importFailed, "%1 of %2 files could not be imported:"),
    Kept("Cautions", "ImportFailedMore", &MC::importFailedMore, "... and %1 more"),
    // 10. the text's motion and the unit of its size
    ControlList("FontMotion", "cbFMotion", kMotionItems),
    Caption("lblFontMotion"),
    Caption("lblMotionFrames"),
    Caption("lblMotionTo"),
    ButtonCaption("MotionPlay", "abbMotionPlay"),
    Hint("cbFMotion"),
    Hint("EditMotionStart"),
    Hint("EditMotionEnd"),
    Hint("abbMotionPlay"),
    Kept("Caption", "FontSizePoints", &MC::fontSizePoints, "pt"),
    Kept("Caption", "FontSizePixels", &MC::fontSizePixels, "px"),
};

// Ties a key to the member of Texts that receives it. The row has no default text, because
// ReadOnDemand takes the member's initial value for that.
template <class Texts> struct OnDemandKey {
    const char* section;
    const char* key;
    QString Texts::*member;
};

constexpr OnDemandKey<ConfirmTexts> kConfirmKeys[] = {
    {"Caption", "ConfirmCaption", &ConfirmTexts::caption},
    {"Caption", "ConfirmOK", &ConfirmTexts::ok},
    {"Caption", "ConfirmCANCEL", &ConfirmTexts::cancel},
};

constexpr OnDemandKey<FrameRangeTexts> kFrameRangeKeys[] = {
    {"Caption", "FormFTitle", &FrameRangeTexts::title},      {"Caption", "FormFBtn1", &FrameRangeTexts::allButton},
    {"Caption", "FormFBtn2", &FrameRangeTexts::rangeButton}, {"Caption", "FormFBtn3", &FrameRangeTexts::cancelButton},
    {"Caption", "StFrame", &FrameRangeTexts::startLabel},    {"Caption", "EdFrame", &FrameRangeTexts::endLabel},
    {"Hint", "abbInsFontALL", &FrameRangeTexts::allHint},    {"Hint", "abbInsFontS", &FrameRangeTexts::rangeHint},
    {"Hint", "abbInsFontC", &FrameRangeTexts::cancelHint},
};

// Named once so that the readers below and CatalogKeysRead use the same strings; a key changed in
// only one of the two would make the list differ from what is read.
constexpr const char kAboutSection[] = "Caption";
constexpr const char kAboutKey[] = "AboutTitle";
constexpr const char kAboutLicenceKey[] = "AboutLicence";
constexpr const char kDeleteHintSection[] = "Hint";
constexpr const char kDeleteHintKey[] = "abbDelPic";
constexpr const char kItemsKey[] = "Items";

// Decodes as Latin-1, one byte to one character, so the literals passed here, default texts
// included, have to stay plain ASCII. A UTF-8 character would come out as several wrong ones.
QString L(const char* text)
{
    return QString::fromLatin1(text);
}

// Each member is its own default: it goes into ReadString with the value the struct was built with
// and is overwritten by the result. A missing key therefore leaves it unchanged. N is deduced from
// the table, so adding a row needs no change here.
template <class Texts, size_t N> Texts ReadOnDemand(const IniFile& file, const OnDemandKey<Texts> (&keys)[N])
{
    Texts texts;
    for (const auto& k : keys)
        texts.*(k.member) = file.ReadString(L(k.section), L(k.key), texts.*(k.member));
    return texts;
}

IniFile OpenMessageFile(const QString& path)
{
    IniFile file;
    file.Load(path);  // missing or unreadable: every read gives its default
    return file;
}

}  // namespace

// Reads keys "0", "1" and so on, up to the count in "Items". Items=5 with a capacity of 3 reads 0,
// 1 and 2. A numbered key that is missing gives an empty string, so later items keep their
// positions. A missing, malformed, zero or negative count gives an empty list.
QStringList ReadList(const IniFile& file, const QString& section, int capacity)
{
    // The upper limit keeps a huge count in a damaged file from running the loop below, and
    // growing the list, billions of times.
    int count = std::min(file.ReadInteger(section, L(kItemsKey), 0), kMaxListItems);
    if (capacity >= 0)
        count = std::min(count, capacity);
    QStringList items;
    for (int i = 0; i < count; ++i)
        items.append(file.ReadString(section, QString::number(i), QString()));
    return items;
}

MessageCatalog LoadMessageCatalog(const IniFile& file)
{
    MessageCatalog catalog;
    for (const Read& r : kCatalogReads) {
        // Action rows have a control but no section or key, so only this name may be converted
        // before the kind of row is known.
        const QString control = r.control ? L(r.control) : QString();
        switch (r.what) {
        case Read::What::Action:
            catalog.controlActions.push_back({r.op, control, {}, {}});
            break;
        case Read::What::Text: {
            const QString text = file.ReadString(L(r.section), L(r.key), r.defaultText ? L(r.defaultText) : QString());
            if (r.kept)
                catalog.*(r.kept) = text;
            if (r.keptList)
                (catalog.*(r.keptList)).append(text);
            // Recorded even when the text is empty, so a caption missing from the file still
            // produces a SetCaption action, with an empty text.
            if (r.control)
                catalog.controlActions.push_back({r.op, control, text, {}});
            if (r.control2)
                catalog.controlActions.push_back({r.op, L(r.control2), text, {}});
            break;
        }
        case Read::What::List: {
            const QStringList items = ReadList(file, L(r.section), r.capacity);
            if (r.keptArray) {
                auto& kept = catalog.*(r.keptArray);
                // Copies only the items that were read; the entries after them keep the value they
                // had in the new catalog. The index stays in range because ReadList stopped at the
                // row's capacity.
                for (qsizetype i = 0; i < items.size(); ++i)
                    kept[static_cast<size_t>(i)] = items[i];
            }
            // Replaces the whole list, where a Text row appends to it. Two List rows with the same
            // keptList would leave only the later one's items.
            if (r.keptList)
                catalog.*(r.keptList) = items;
            if (r.control)
                catalog.controlActions.push_back({Op::AppendItems, control, {}, items});
            break;
        }
        }
    }
    return catalog;
}

MessageCatalog LoadMessageCatalog(const QString& path)
{
    // Loads the file for this one call, like the other overloads that take a path. A caller with
    // several things to read can load an IniFile once and use the overloads that take it.
    return LoadMessageCatalog(OpenMessageFile(path));
}

ConfirmTexts ReadConfirmTexts(const IniFile& file)
{
    return ReadOnDemand(file, kConfirmKeys);
}

ConfirmTexts ReadConfirmTexts(const QString& path)
{
    return ReadConfirmTexts(OpenMessageFile(path));
}

// No row of the table fills okCaption and cancelCaption, so this has to run after
// LoadMessageCatalog for them to hold the file's texts. The third text, the confirmation's
// caption, is not copied.
void KeepConfirmCaptions(MessageCatalog& catalog, const ConfirmTexts& texts)
{
    catalog.okCaption = texts.ok;
    catalog.cancelCaption = texts.cancel;
}

FrameRangeTexts ReadFrameRangeTexts(const IniFile& file)
{
    return ReadOnDemand(file, kFrameRangeKeys);
}

FrameRangeTexts ReadFrameRangeTexts(const QString& path)
{
    return ReadFrameRangeTexts(OpenMessageFile(path));
}

QString ReadAboutTitle(const IniFile& file)
{
    return file.ReadString(L(kAboutSection), L(kAboutKey), QString());
}

QString ReadAboutTitle(const QString& path)
{
    return ReadAboutTitle(OpenMessageFile(path));
}

QString ReadAboutLicence(const QString& path)
{
    // Has a full English default, unlike ReadAboutTitle, which gives an empty string when its key
    // is missing.
    return OpenMessageFile(path).ReadString(
        L(kAboutSection), L(kAboutLicenceKey),
        QStringLiteral("This program is free software: you may share and change it under the GNU General "
                       "Public License, version 3 or any later version. It comes with no warranty."));
}

// The key comes from the caller, so CatalogKeysRead knows it only if a row of kCatalogReads names
// it too, as one does for "EndConfirm".
QString ReadDialogMessage(const QString& path, const QString& key, const QString& fallback)
{
    return OpenMessageFile(path).ReadString(QStringLiteral("DialogMessage"), key, fallback);
}

// Replaces the first "%f" only: "Delete %f" with "a.png" gives "Delete a.png". The place is found
// before the name goes in, so a "%f" inside the file name stays as it is. A template without "%f"
// comes back unchanged.
QString ApplyHintTemplate(const QString& hintTemplate, const QString& fileName)
{
    QString hint = hintTemplate;
    const qsizetype at = hint.indexOf(QLatin1String("%f"));
    if (at >= 0)
        hint.replace(at, 2, fileName);
    return hint;
}

QString ReadDeleteFileHint(const QString& path, const QString& fileName)
{
    const IniFile file = OpenMessageFile(path);
    return ApplyHintTemplate(file.ReadString(L(kDeleteHintSection), L(kDeleteHintKey), QString()), fileName);
}

// Lists each key once, in the order of the table and then of the separate readers.
std::vector<CatalogKey> CatalogKeysRead()
{
    std::vector<CatalogKey> keys;
    std::set<std::pair<QString, QString>> seen;  // (section, key) lower-case; key empty for lists
    auto add = [&](CatalogKey k) {
        // Compares in lower case, as IniFile does when it looks names up. The first entry wins and
        // its required count is the one kept. A list has an empty key, so the list in "Cautions"
        // and the text "Cautions"/"Caption" remain two entries, while the second
        // "Buttons"/"Delete" is dropped.
        if (seen.insert({k.section.toLower(), k.key.toLower()}).second)
            keys.push_back(std::move(k));
    };
    for (const Read& r : kCatalogReads) {
        // Action rows match neither branch; their section is null and must not reach L.
        if (r.what == Read::What::Text)
            add({CatalogKey::Kind::Text, L(r.section), L(r.key), 0, false});
        else if (r.what == Read::What::List)
            add({CatalogKey::Kind::List, L(r.section), QString(), r.requiredItems, r.zoomList});
    }
    for (const auto& k : kConfirmKeys)
        add({CatalogKey::Kind::Text, L(k.section), L(k.key), 0, false});
    for (const auto& k : kFrameRangeKeys)
        add({CatalogKey::Kind::Text, L(k.section), L(k.key), 0, false});
    add({CatalogKey::Kind::Text, L(kAboutSection), L(kAboutKey), 0, false});
    add({CatalogKey::Kind::Text, L(kAboutSection), L(kAboutLicenceKey), 0, false});
    // The table has this key already, in the row Hint("abbDelPic"), so the call adds nothing now;
    // it keeps the key listed should that row go.
    add({CatalogKey::Kind::Text, L(kDeleteHintSection), L(kDeleteHintKey), 0, false});
    return keys;
}

}  // namespace frameloom
