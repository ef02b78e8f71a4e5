#pragma once
// The message catalogue: every caption, hint, list item and message text the
// user sees comes from the message file (`ResolveDataFile(".MSG")`), a CP932
// INI file. Texts are cited as section/key, e.g. `Cautions`/4.
//
// Loading is headless: LoadMessageCatalog reads the file into a
// MessageCatalog, which holds the texts kept for later messages and, in read
// order, what goes onto which control. The window
// puts those texts onto its controls, found by object name, once it is built
// (app/catalog_controls.h).
//
// Lists: a list section has a key `Items` (the count n) and entries "0" ..
// n-1; a missing entry is an empty one, a missing or non-positive `Items` an
// empty list.

#include "appcore/message_keys.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace frameloom {

class IniFile;

// One step of putting the catalogue onto the window's controls.
struct ControlAction {
    enum class Op {
        SetCaption,   // caption (text) of the control
        SetHint,      // tool tip of the control
        AppendItems,  // appended to a list or combo box
        SelectFirst,  // a list or combo box selects item 0 (none when empty)
        Hide,
        Show,
    };
    Op op;
    QString control;    // object name
    QString text;       // SetCaption, SetHint
    QStringList items;  // AppendItems
};

struct MessageCatalog {
    // Kept arrays have a fixed capacity; entries beyond a list's `Items` (or
    // beyond the capacity) read as "". Indexes outside give "" as well.
    static constexpr int kErrorCapacity = kErrorMessageCount;
    static constexpr int kCautionCapacity = kCautionCount;
    static constexpr int kSaveAllCapacity = 9;
    static constexpr int kInsertionCapacity = 4;
    static constexpr int kFileTypeCapacity = 4;
    static constexpr int kUnitViewCapacity = 17;

    std::vector<QString> errors = std::vector<QString>(kErrorCapacity);              // `Errors`
    std::vector<QString> cautions = std::vector<QString>(kCautionCapacity);          // `Cautions`
    std::vector<QString> saveAllTexts = std::vector<QString>(kSaveAllCapacity);      // `SaveAllMsg`
    std::vector<QString> insertionTexts = std::vector<QString>(kInsertionCapacity);  // `Messages`
    std::vector<QString> fileTypes = std::vector<QString>(kFileTypeCapacity);        // `File`
    // The import filter's description of clips (`File`/`Clips`): the list's
    // "Animations" are panel animations (.qpa, .qpb).
    QString clipFilesText = QStringLiteral("Clips ");
    std::vector<QString> unitViewTexts = std::vector<QString>(kUnitViewCapacity);  // `UnitView`

    QString cautionCaption = QStringLiteral("Cautions");  // `Cautions`/`Caption`
    QString fontName = QStringLiteral("FixedSys");        // `Application`/`DefaultFont`
    QString quitCaption;                                  // `Caption`/`EndConfirm`
    QString quitText;                                     // `DialogMessage`/`EndConfirm`
    QString startPosQuestion;                             // `Caption`/`StartPos`
    QString endPosQuestion;                               // `Caption`/`EndPos`
    // `Caption`/`FrameNotDecoded`: what the source viewer shows for a clip
    // frame that could not be decoded, %1 its number.
    QString undecodedFrameText = QStringLiteral("%1");
    QString previewCaption;      // `Caption`/`FilePreview`
    QString recentFilesCaption;  // `Caption`/`RecentFiles`: the open dialogs' recent files
    QString pictureDialogTitle;  // `Caption`/`LEADDlg1`
    QString frameLimitPrefix;    // `Caption`/`Label10`: Label10 shows it + the limit
    QString helpCaption;         // `Caption`/`HelpBtn1` (help menu item Help1)
    QString aboutCaption;        // `Caption`/`HelpBtn2` (help menu item About1)
    // The insertion-position dialog's count, "%1" replaced by the number:
    // of output frames (`Messages`/`FrameCount`, `FrameCountOne` for one) and
    // of source frames an import adds (`SourceFrameCount`, `SourceFrameCountOne`).
    QString insertCountText = QStringLiteral("%1 frames");
    QString insertOneText = QStringLiteral("1 frame");
    QString insertSourceCountText = QStringLiteral("%1 source frames");
    QString insertSourceOneText = QStringLiteral("1 source frame");
    // The quit question when output frames are not saved
    // (`DialogMessage`/`EndConfirmUnsaved`), the question before Clear throws
    // away frames that are not saved (`DialogMessage`/`ClearUnsaved`) and the
    // one before Delete all sources while output frames exist
    // (`DialogMessage`/`DeleteAllSources`).
    QString quitUnsavedText;
    QString clearUnsavedQuestion;
    QString deleteAllSourcesQuestion;
    // Why the bulk-save dialog refuses a name (`DialogMessage`/`BulkNameTooLong`,
    // %1 the limit in bytes).
    QString bulkNameTooLong;
    // The zoom list's entry that fits the picture into the viewer
    // (`Caption`/`ZoomFit`).
    QString zoomFitText = QStringLiteral("Fit");
    // The unit beside the text's size field: points, or pixels while a dot
    // font is chosen (`Caption`/`FontSizePoints`, `FontSizePixels`).
    QString fontSizePoints = QStringLiteral("pt");
    QString fontSizePixels = QStringLiteral("px");
    // Copies of the confirmation dialog's button captions (kept at start-up); the
    // insertion-position dialog uses them as its own.
    QString okCaption = QStringLiteral("OK");
    QString cancelCaption = QStringLiteral("CANCEL");
    // The status line in the bottom band (`Status`/key); %1, %2, ... are the
    // names and numbers put in, in the order the comments give.
    QString statusOutputFrame = QStringLiteral("frame %1 / %2");            // `OutputFrame`: frame, frames
    QString statusSaved = QStringLiteral("Saved %1, %2 frames, %3 bytes");  // `Saved`: file, frames, bytes
    QString statusSavedPicture = QStringLiteral("Saved %1, %2 bytes");      // `SavedPicture`: file, bytes
    QString statusLoaded = QStringLiteral("Loaded %1, %2 frames");          // `Loaded`: file, frames
    QString statusLoadedPicture = QStringLiteral("Loaded %1");              // `LoadedPicture`: file
    // `BulkSaved`: first file, last file, files, bytes
    QString statusBulkSaved = QStringLiteral("Saved %1 to %2, %3 files, %4 bytes");
    // The progress window of long work (`Progress`/key): what it is doing,
    // and its cancel button.
    QString progressImport = QStringLiteral("Importing files...");      // `Import`
    QString progressCreate = QStringLiteral("Creating frames...");      // `Create`
    QString progressApply = QStringLiteral("Applying the effect...");   // `Apply`
    QString progressSave = QStringLiteral("Saving %1...");              // `Save`: file
    QString progressLoad = QStringLiteral("Loading %1...");             // `Load`: file
    QString progressBulkSave = QStringLiteral("Saving the stills...");  // `BulkSave`
    QString progressCancel = QStringLiteral("Cancel");                  // `Cancel`
    // Cautions with numbers (`Cautions`/key).
    // `OverLimitSize`, below `Cautions`/4: file, its size, the limit
    QString overLimitSize = QStringLiteral("%1 would be %2 bytes, over the limit of %3.");
    // `FramesLeft`, below a frame-limit message: frames that can still be made, the limit
    QString framesLeft = QStringLiteral("Frames that can still be made: %1 (limit %2).");
    // `PartlyRead`: file, pictures read, pictures the file should hold
    QString partlyRead = QStringLiteral("%1 is damaged: %2 of %3 pictures read.");
    // `ImportFailed`, above the list of files an import left out: failed, chosen
    QString importFailed = QStringLiteral("%1 of %2 files could not be imported:");
    // `ImportFailedMore`, the end of a list too long to show whole: files left out of it
    QString importFailedMore = QStringLiteral("... and %1 more");
    // Read but shown by no window: `FontBGColor` entries and the `Caption`
    // keys `FileDir`, `FileName`, `FileKind`, `FileOpen`, `FileCancel`.
    QStringList fontBgColors;
    QStringList unusedCaptions;

    // What goes onto the controls, in read order: where one control receives
    // two texts, the later one wins.
    std::vector<ControlAction> controlActions;

    [[nodiscard]] QString Text(ErrorMessage key) const { return At(errors, int(key)); }
    [[nodiscard]] QString Text(Caution key) const { return At(cautions, int(key)); }
    [[nodiscard]] QString SaveAllText(int index) const { return At(saveAllTexts, index); }
    [[nodiscard]] QString InsertionText(int index) const { return At(insertionTexts, index); }
    [[nodiscard]] QString FileType(int index) const { return At(fileTypes, index); }
    [[nodiscard]] QString UnitViewText(int index) const { return At(unitViewTexts, index); }

    static QString At(const std::vector<QString>& list, int index)
    {
        return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : QString();
    }
};

// No list of this program has more than a few dozen entries. A larger
// `Items` in a damaged file would otherwise make millions of empty entries;
// lists are cut at this many.
inline constexpr int kMaxListItems = 1000;

// Reads the catalogue from the message file at `path`. A missing or
// unreadable file gives empty texts except the documented defaults.
MessageCatalog LoadMessageCatalog(const QString& path);
MessageCatalog LoadMessageCatalog(const IniFile& file);

// Reads a list section: `Items` entries "0" .. n-1 (n cut at `capacity` when
// capacity >= 0, and always at kMaxListItems).
QStringList ReadList(const IniFile& file, const QString& section, int capacity = -1);

// ---- texts read at the moment they are needed (the file is opened anew) ----

// The confirmation dialog's caption and button captions, read at start-up.
struct ConfirmTexts {
    QString caption = QStringLiteral("Confirm");  // `Caption`/`ConfirmCaption`
    QString ok = QStringLiteral("OK");            // `Caption`/`ConfirmOK`
    QString cancel = QStringLiteral("CANCEL");    // `Caption`/`ConfirmCANCEL`
};
ConfirmTexts ReadConfirmTexts(const IniFile& file);
ConfirmTexts ReadConfirmTexts(const QString& path);
// Copies the button captions into the catalogue.
void KeepConfirmCaptions(MessageCatalog& catalog, const ConfirmTexts& texts);

// The texts of the frame-range dialog FrameRangeDialog, read each time it opens.
struct FrameRangeTexts {
    QString title;         // `Caption`/`FormFTitle`
    QString allButton;     // `Caption`/`FormFBtn1` -> abbInsFontALL
    QString rangeButton;   // `Caption`/`FormFBtn2` -> abbInsFontS
    QString cancelButton;  // `Caption`/`FormFBtn3` -> abbInsFontC
    QString startLabel;    // `Caption`/`StFrame`   -> lblStFrame
    QString endLabel;      // `Caption`/`EdFrame`   -> lblEdFrame
    QString allHint;       // `Hint`/`abbInsFontALL`
    QString rangeHint;     // `Hint`/`abbInsFontS`
    QString cancelHint;    // `Hint`/`abbInsFontC`
};
FrameRangeTexts ReadFrameRangeTexts(const IniFile& file);
FrameRangeTexts ReadFrameRangeTexts(const QString& path);

// The About box caption, `Caption`/`AboutTitle`.
QString ReadAboutTitle(const IniFile& file);
QString ReadAboutTitle(const QString& path);
// The About box's words on the licence, `Caption`/`AboutLicence` (English
// when the file has none).
QString ReadAboutLicence(const QString& path);

// A box text of the `DialogMessage` section by key; fallback when the file
// has none.
QString ReadDialogMessage(const QString& path, const QString& key, const QString& fallback);

// The hint of the delete-file button for the current source file: the
// template `Hint`/`abbDelPic`, read afresh, with its first "%f" replaced.
QString ReadDeleteFileHint(const QString& path, const QString& fileName);
// The template rule alone: the first "%f" becomes `fileName`; later ones and
// a template without one stay as they are.
QString ApplyHintTemplate(const QString& hintTemplate, const QString& fileName);

// ---- every key the program reads, for checking shipped message files --------

struct CatalogKey {
    enum class Kind {
        Text,  // one key
        List,  // a list section: `Items` and entries "0" .. n-1
    };
    Kind kind;
    QString section;
    QString key;        // Text only
    int requiredItems;  // List: the number of entries the program needs; 0: any
    bool zoomList;      // List: entries are decimal percentages (the zoom list)
};
// Every read of LoadMessageCatalog and of the on-demand readers above, from
// the same tables they read by; each section/key once.
std::vector<CatalogKey> CatalogKeysRead();

}  // namespace frameloom
