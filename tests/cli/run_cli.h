#pragma once

// frameloom-cli run as a program with arguments given as bytes, so tests can
// pass file names that are not UTF-8 (QProcess would turn them into text).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace frameloom::test {

struct CliResult {
    int status = -1;  // exit status; -1 when the program did not exit normally
    QByteArray out;
    QByteArray err;
};

// Where the program's standard error goes: a pipe, or a terminal (a
// pseudo-terminal whose output is read as err, with the terminal's line
// endings "\r\n").
enum class ErrorStream { Pipe, Terminal };

// Runs frameloom-cli with arguments (not including the program's name).
CliResult RunCliBytes(const std::vector<QByteArray>& arguments, ErrorStream errorStream = ErrorStream::Pipe);

// The same for arguments that are plain text.
CliResult RunCli(const QStringList& arguments, ErrorStream errorStream = ErrorStream::Pipe);

// True when a file of exactly these name bytes exists.
bool ExistsBytes(const QByteArray& path);
// The contents of the file of these name bytes; empty when it cannot be read.
QByteArray ReadBytes(const QByteArray& path);
// The entries of a folder, as bytes, sorted, without "." and "..".
std::vector<QByteArray> ListBytes(const QByteArray& folder);

}  // namespace frameloom::test
