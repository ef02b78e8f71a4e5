#include "app/status_band.h"

#include "app/workspace.h"
#include "appcore/report_texts.h"
#include "ui/caption_colour.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace frameloom {

namespace {

// The band's writable strip, in window pixels.
enum BandGeometry : int {
    kBandLeft = 24,
    kBandRight = 764,
    kLineTop = 588,
    kLineHeight = 16,
    kPartGap = 14,
};

QColor captionColour()
{
    return {214, 222, 232};
}
// The message stands out a little from the standing parts.
QColor messageColour()
{
    return {247, 226, 156};
}

// Room a label needs for text: its advance and a little slack, since the
// label's own layout may measure a pixel more.
int textWidth(const QLabel* label, const QString& text)
{
    return text.isEmpty() ? 0 : QFontMetrics(label->font()).horizontalAdvance(text) + 4;
}

// text as it fits into width pixels of label: whole when it fits, else cut
// with an ellipsis where mode says.
QString fitted(const QLabel* label, const QString& text, int width, Qt::TextElideMode mode)
{
    if (textWidth(label, text) <= width)
        return text;
    return QFontMetrics(label->font()).elidedText(text, mode, std::max(0, width - 4));
}

}  // namespace

StatusBand::StatusBand(QWidget* window, Workspace& work, ControlBuilder& build)
    : work_(work), startPosition_(build.Label(window, "StartPosLbl", QRect(24, 588, 196, 16))),
      endPosition_(build.Label(window, "EndPosLbl", QRect(226, 588, 196, 16))),
      sourceFrame_(build.Label(window, "sourceFrameStatus", QRect(kBandLeft, kLineTop, 0, kLineHeight))),
      fileName_(build.Label(window, "fileNameStatus", QRect(kBandLeft, kLineTop, 0, kLineHeight))),
      outputFrame_(build.Label(window, "outputFrameStatus", QRect(kBandLeft, kLineTop, 0, kLineHeight))),
      message_(build.Label(window, "workMessageStatus", QRect(kBandLeft, kLineTop, 0, kLineHeight)))
{
    for (QLabel* label : {startPosition_, endPosition_}) {
        SetCaptionColour(label, captionColour());
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->hide();
    }
    for (QLabel* label : {sourceFrame_, fileName_, outputFrame_, message_}) {
        SetCaptionColour(label, label == message_ ? messageColour() : captionColour());
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setTextFormat(Qt::PlainText);
        label->hide();
    }
}

void StatusBand::Connect()
{
    connect(&work_, &Workspace::sourceFrameShown, this, &StatusBand::ShowSourceFrame);
    connect(&work_, &Workspace::frameShown, this, &StatusBand::ShowOutputFrame);
    connect(&work_, &Workspace::framesChanged, this, &StatusBand::ShowOutputFrame);
    connect(&work_, &Workspace::workReported, this, &StatusBand::ShowMessage);
}

void StatusBand::SetCropPositions(const QString& start, const QString& end)
{
    startPosition_->setText(start);
    endPosition_->setText(end);
}

void StatusBand::ShowCropPositions(bool start, bool end)
{
    startPosition_->setVisible(start);
    endPosition_->setVisible(end);
    layOut();
}

void StatusBand::ShowSourceFrame(int frame, int total, const QString& fileName)
{
    sourceFrame_->setText(SourceFrameText(frame, total));
    fileNameText_ = total > 0 ? ShownFileName(fileName) : QString();
    layOut();
}

void StatusBand::ShowOutputFrame()
{
    const OutputSequence& current = work_.outputSequences.Current();
    outputFrame_->setText(OutputFrameText(work_.catalog, work_.CurrentFrame(), current.Count()));
    layOut();
}

void StatusBand::ShowMessage(const QString& text)
{
    messageText_ = text;
    layOut();
}

QString StatusBand::SourceText() const
{
    return sourceFrame_->isHidden() ? QString() : sourceFrame_->text();
}

QString StatusBand::FileText() const
{
    return fileName_->isHidden() ? QString() : fileName_->text();
}

QString StatusBand::OutputText() const
{
    return outputFrame_->isHidden() ? QString() : outputFrame_->text();
}

QString StatusBand::MessageText() const
{
    return message_->isHidden() ? QString() : message_->text();
}

int StatusBand::StatusLeft() const
{
    int left = kBandLeft;
    for (const QLabel* label : {startPosition_, endPosition_})
        if (!label->isHidden())
            left = std::max(left, label->geometry().right() + 1 + kPartGap / 2);
    return left;
}

void StatusBand::layOut()
{
    // Parts from left to right, each its text's width: the source frame, the
    // file, the output frame, the message. What does not fit is taken from
    // the file name first, then from the end of the message.
    const int left = StatusLeft();
    const int room = kBandRight - left;
    const int sourceWidth = textWidth(sourceFrame_, sourceFrame_->text());
    const int outputWidth = textWidth(outputFrame_, outputFrame_->text());
    const int fixed = sourceWidth + outputWidth + (sourceWidth > 0 && outputWidth > 0 ? kPartGap : 0);
    const int gapBefore = fixed > 0 ? kPartGap : 0;

    int messageWidth = std::min(textWidth(message_, messageText_), std::max(0, room - fixed - gapBefore));
    const QString message = fitted(message_, messageText_, messageWidth, Qt::ElideRight);

    const int fileRoom = room - fixed - (messageWidth > 0 ? messageWidth + kPartGap : 0) - gapBefore;
    int fileWidth = std::min(textWidth(fileName_, fileNameText_), std::max(0, fileRoom));
    QString file = fitted(fileName_, fileNameText_, fileWidth, Qt::ElideMiddle);
    // A name cut to a few letters tells nothing; a short name shown whole does.
    if (file != fileNameText_ && fileWidth < QFontMetrics(fileName_->font()).horizontalAdvance(QStringLiteral("MMMM")))
        file.clear();
    fileWidth = std::min(fileWidth, textWidth(fileName_, file));

    int x = left;
    auto place = [&x](QLabel* label, const QString& text, int width) {
        label->setText(text);
        label->setVisible(!text.isEmpty() && width > 0);
        if (text.isEmpty() || width <= 0)
            return;
        label->setGeometry(x, kLineTop, width, kLineHeight);
        x += width + kPartGap;
    };
    place(sourceFrame_, sourceFrame_->text(), sourceWidth);
    place(fileName_, file, fileWidth);
    place(outputFrame_, outputFrame_->text(), outputWidth);
    place(message_, message, messageWidth);
}

}  // namespace frameloom
