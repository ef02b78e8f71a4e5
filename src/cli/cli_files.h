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
// "-" as the name of a file to write is standard output: the file is
// written to a staging file in the private folder and copied to standard
// output when the command has succeeded, so a failed command writes nothing
// there and the writers can seek as in any file.
//
// Names are those of the command line (see native_names.h). One CliFiles
// lives for the run of the program; PrintLine shows the names as given
// (quoted) wherever a message mentions a plain stand-in.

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
    // A name to write the file to; Finish moves it to name. For "-",
    // suffix (".qpa") is the staging file's extension, which the writers
    // choose the format by.
    QString ForWriting(const QString& name, const QString& suffix = QString());
    // A folder to write files into, made (with its parents) when missing.
    // Empty, with the system's reason, when it cannot be made.
    QString ForFolder(const QString& name, QString* reason);

    // True once "-" was given as a file to write.
    [[nodiscard]] bool WritesStandardOutput() const { return standardOutput_; }

    // Ends the command: with status 0 every file written through ForWriting
    // takes its name (a target that exists and is not a regular file is
    // refused); otherwise the staged files are removed. Returns status, or 1
    // when a file could not take its name.
    int Finish(int status);

    // text with every stand-in name replaced by the name it stands for, in
    // shell quoting where it needs it.
    [[nodiscard]] QString Shown(const QString& text) const;
    // The name a stand-in stands for, exactly; any other name as it is.
    [[nodiscard]] QString Given(const QString& name) const;

private:
    struct StandIn {
        QString plain;  // what the libraries were given
        QString name;   // the name as the user gave it
    };
    struct StagedWrite {
        QByteArray staging;  // bytes of the staging file's path
        QByteArray target;   // bytes of the target's path; empty: standard output
        QString name;
    };

    QString linkTo(const QByteArray& target, const QString& name, const QString& suffix);
    bool makePrivateFolder();
    int finishStandardOutput(const StagedWrite& write);

    std::unique_ptr<QTemporaryDir> links_;
    int linkCount_ = 0;
    std::vector<StandIn> standIns_;
    std::vector<StagedWrite> staged_;
    bool standardOutput_ = false;
};

}  // namespace frameloom
