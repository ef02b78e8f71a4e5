#pragma once

// Small files that ask for a great deal: each a few hundred bytes to a few
// megabytes, made at run time (nothing big is kept in the repository), that
// claim huge canvases, many frames or many pictures. The memory budget tests
// run the program on each in a child process; reliability_hostile_inputs
// (a program of the test build) writes them into a folder, to try by hand.

#include <QByteArray>

namespace frameloom::reliability {

// A large animation of records pictures, each a 51-byte compressed record of
// a blank 256 x 64 picture (1000 records: 51 KB).
QByteArray ManySmallRecordsPanelFile(int records);

// An animated WebP whose canvas is side x side, of frames frames of 1 x 1
// (16383 and 3: 188 bytes).
QByteArray HugeCanvasWebp(int side, int frames);

// An APNG of side x side (RGBA), its first frame the whole canvas and frames
// - 1 more of 1 x 1 (13000 and 2000: about 800 KB).
QByteArray HugeCanvasApng(int side, int frames);

// A GIF whose logical screen is side x side, of frames frames of 1 x 1 (12000
// and 5000: 115 KB).
QByteArray HugeScreenGif(int side, int frames);

// An MP4 of PNG frames of side x side whose sample tables claim claimedFrames
// frames, all of them the one PNG the file holds (16000 and 1000000: 5 MB).
QByteArray HugePngFramesMp4(int side, int claimedFrames);

// An MP4 whose video track has no samples at all (a clip of 0 frames).
QByteArray EmptyTrackMp4();

}  // namespace frameloom::reliability
