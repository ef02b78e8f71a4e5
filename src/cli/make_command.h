#pragma once

#include <QStringList>

namespace frameloom {

extern const char kMakeSynopsis[];
extern const char kMakeSummary[];

// make -o OUT SOURCE... [--start L,T,R,B[@FRAME]] [--end L,T,R,B[@FRAME]]
//      [--zoom PCT] [--frames N] [--pattern 0..7] [--seed S] [--height ROWS]
//
// What the window's create button does, without the window: the sources go
// into a source list in the order given, the start and end rectangles are
// committed on their frames, the generator makes the run of N frames by the
// pattern, and the frames are saved through the save path into OUT, whose
// extension picks the kind and size (.qpa large and .qpb small animations,
// .qpl and .qpm large and small stills). Rectangles are in source pixels,
// or in viewer pixels at --zoom PCT; R and B are the frame's last column and
// row as in the window. Exit status 0 on success, 1 when sources cannot be
// read or the file cannot be written, kCliUsageError on bad arguments.
int RunMakeCommand(const QStringList& arguments);

}  // namespace frameloom
