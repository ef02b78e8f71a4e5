/*
 * Turns counts, sizes, file paths and failure records into the texts shown to the user. Most
 * functions take a template from the message catalogue, choose the variant that fits the numbers,
 * and fill its placeholders with names cut by ShownFileName and figures spaced by GroupedDigits.
 * They keep no state and return a new string. Several return an empty string when there is nothing
 * to report.
 */
#include "appcore/report_texts.h"

#include "appcore/message_catalog.h"

#include <QFileInfo>

#include <algorithm>

namespace frameloom {

QString GroupedDigits(qint64 value)
{
    // The magnitude as unsigned, so that the smallest qint64 has one too.
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    const QString digits = QString::number(magnitude);
    QString grouped;
    // A space goes before a digit when the digits still to come, itself included, are a multiple
    // of three. In 150786 that holds at i = 3, where 6 - 3 = 3 are left; the test on i keeps a
    // space from leading the text.
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char(' ');
        grouped += digits[i];
    }
    return value < 0 ? QLatin1Char('-') + grouped : grouped;
}

QString ShownFileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

QString SourceFrameText(int frame, int total)
{
    if (total <= 0)
        return {};
    return QStringLiteral("%1 / %2").arg(frame).arg(total);
}

QString OutputFrameText(const MessageCatalog& catalog, int frame, int total)
{
    if (total <= 0)
        return {};
    return QString(catalog.statusOutputFrame).arg(frame).arg(total);
}

QString SavedText(const MessageCatalog& catalog, const QString& file, int frames, qint64 bytes)
{
    if (frames == 1)
        return QString(catalog.statusSavedPicture).arg(ShownFileName(file), GroupedDigits(bytes));
    // One arg call with all the values fills the placeholders in a single pass, so a file name
    // that contains "%2" is not taken for a placeholder, as it would be in chained calls.
    return QString(catalog.statusSaved).arg(ShownFileName(file), QString::number(frames), GroupedDigits(bytes));
}

QString LoadedText(const MessageCatalog& catalog, const QString& file, int frames)
{
    if (frames == 1)
        return QString(catalog.statusLoadedPicture).arg(ShownFileName(file));
    return QString(catalog.statusLoaded).arg(ShownFileName(file), QString::number(frames));
}

QString BulkSavedText(const MessageCatalog& catalog, const QStringList& files, qint64 bytes)
{
    // front() and back() below need at least one file.
    if (files.isEmpty())
        return {};
    return QString(catalog.statusBulkSaved)
        .arg(ShownFileName(files.front()), ShownFileName(files.back()), QString::number(files.size()),
             GroupedDigits(bytes));
}

QString OverLimitText(const MessageCatalog& catalog, const QString& file, qint64 fileBytes, qint64 limit)
{
    return catalog.Text(Caution::OverSizeLimit) + QLatin1Char('\n')
           + QString(catalog.overLimitSize).arg(ShownFileName(file), GroupedDigits(fileBytes), GroupedDigits(limit));
}

QString WithFramesLeft(const MessageCatalog& catalog, const QString& text, int framesLeft, int limit)
{
    return text + QLatin1Char('\n')
           + QString(catalog.framesLeft).arg(QString::number(std::max(0, framesLeft)), QString::number(limit));
}

QString PartlyReadText(const MessageCatalog& catalog, const QString& file, int read, int expected)
{
    return QString(catalog.partlyRead).arg(ShownFileName(file), QString::number(read), QString::number(expected));
}

QString ImportFailuresText(const MessageCatalog& catalog, const std::vector<ImportFailure>& failures, int chosen)
{
    if (failures.empty())
        return {};
    // The short form needs both counts to be 1. With one failure out of five chosen files, the
    // list form is used, so that the user sees how many were left out.
    if (chosen == 1 && failures.size() == 1) {
        const ImportFailure& failure = failures.front();
        QString line = ShownFileName(failure.file);
        if (!failure.detail.isEmpty())
            line += QStringLiteral(": ") + failure.detail;
        return failure.message + QLatin1Char('\n') + line;
    }
    QString text = QString(catalog.importFailed).arg(QString::number(failures.size()), QString::number(chosen));
    // Both sides are cast to int because std::min needs one common type.
    const int shown = std::min(int(failures.size()), int(kImportFailuresShown));
    for (int i = 0; i < shown; ++i) {
        const ImportFailure& failure = failures[size_t(i)];
        text += QLatin1Char('\n') + ShownFileName(failure.file) + QStringLiteral(": ") + failure.message;
        if (!failure.detail.isEmpty())
            text += QStringLiteral(" (") + failure.detail + QLatin1Char(')');
    }
    // With 15 failures, 12 are listed and this line reports the remaining 3.
    if (int(failures.size()) > shown)
        text += QLatin1Char('\n') + QString(catalog.importFailedMore).arg(int(failures.size()) - shown);
    return text;
}

QString WithReason(const QString& text, const QString& reason)
{
    // Trimming serves only the test, so a reason of blanks adds no empty line; a real reason is
    // appended unchanged.
    if (reason.trimmed().isEmpty())
        return text;
    return text + QLatin1Char('\n') + reason;
}

QString PanelFileStatusText(const MessageCatalog& catalog, PanelFileStatus status)
{
    // Without a default label, a compiler can warn when a new status is not handled here.
    switch (status) {
    case PanelFileStatus::WriteFailed:
        return catalog.Text(ErrorMessage::FileNotProcessed);
    case PanelFileStatus::ReadFailed:
        return catalog.Text(ErrorMessage::NoPicture);
    case PanelFileStatus::Ok:
    case PanelFileStatus::WriteCancelled:
        break;
    }
    return QString();
}

}  // namespace frameloom
