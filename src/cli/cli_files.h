#pragma once

// How the commands reach files whose names hold bytes that are not UTF-8.
//
// The libraries take file names as QString and hand them to Qt, which cannot
// open such a name. For those names only, the command works through a plain
// name that leads to the same file: for reading, a symbolic link in a private
// temporary folder; for writing, a staging file in the target's own folder
// (reached through a link to that folder), renamed to the target when the
// command has succeeded, so the target is replaced in one step or not at
// all. Every other name is used as it is, at no cost.
//
// Names are those of the command line (see native_names.h). One CliFiles
// lives for the run of the program; PrintLine shows the names as given
// wherever a message mentions a plain stand-in.

#include <QString>

#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace frameloom {

class CliFiles {
public:
    CliFiles();
    ~CliFiles();
    CliFiles(const CliFiles&) = delete;
    CliFiles& operator=(const CliFiles&) = delete;

    // The one instance of the run, or null before it exists.
    static CliFiles* Current();

    // A name through which an existing file can be read.
    QString ForReading(const QString& name);
    // A name to write the file to; Finish moves it to name.
    QString ForWriting(const QString& name);
    // A folder to write files into, made (with its parents) when missing.
    // Empty when it cannot be made.
    QString ForFolder(const QString& name);

    // Ends the command: with status 0 every file written through ForWriting
    // takes its name (a target that exists and is not a regular file is
    // refused); otherwise the staged files are removed. Returns status, or 1
    // when a file could not take its name.
    int Finish(int status);

    // text with every stand-in name replaced by the name it stands for.
    QString Shown(const QString& text) const;

private:
    struct StandIn {
        QString plain;   // what the libraries were given
        QString name;    // the name as the user gave it
    };
    struct StagedWrite {
        QByteArray staging;  // bytes of the staging file's path
        QByteArray target;   // bytes of the target's path
        QString name;
    };

    QString linkTo(const QByteArray& target, const QString& name, const QString& suffix);

    std::unique_ptr<QTemporaryDir> links_;
    int linkCount_ = 0;
    std::vector<StandIn> standIns_;
    std::vector<StagedWrite> staged_;
};

}  // namespace frameloom
