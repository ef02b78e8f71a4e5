#pragma once

// The numbered texts of the message file's `Errors` and `Cautions` sections,
// by what they say. The numbers are the file's keys (`Cautions`/7); the
// catalogue's tests check both shipped files against these lists, so a text
// the program shows has a name here and every name a text there.

namespace frameloom {

enum class ErrorMessage : int {
    PictureNotLoaded = 0,  // an unknown failure while loading a picture
    FileNotProcessed = 1,  // writing a panel file or importing a source failed
    FileNotFound = 2,
    FileNotOpened = 3,
    KindNotSupported = 4,
    OutOfMemory = 5,
    PictureTooLarge = 6,
    NoPicture = 7,  // a file to load is missing, holds no picture, or did not finish loading
    Interrupted = 8,
    TooManyFrames = 9,    // the output and the frames to create exceed the frame limit
    FatalFirstLine = 10,  // the two lines of the fatal-error box
    FatalSecondLine = 11,
    LoadTimedOut = 12,
    UnknownError = 13,
};
inline constexpr int kErrorMessageCount = 14;

enum class Caution : int {
    Continue = 0,
    CannotBeUndone = 1,
    DropWork = 2,          // switching the work mode while the output holds frames
    LoadReplacesPair = 3,  // loading a pair over an existing large and small picture
    OverSizeLimit = 4,     // a panel file would exceed its size limit
    FramesOverLimit = 5,   // the frames to create or to load exceed the frame limit
    LoadReplacesOne = 6,   // loading a pair while one picture exists
    NoLargePicture = 7,    // saving a pair without the large picture
    NoSmallPicture = 8,    // saving a pair with the large picture only
    ImportLimit = 9,       // too many files, or too large in total, chosen at once
    SettingsNotWritten = 10,
};
inline constexpr int kCautionCount = 11;

}  // namespace frameloom
